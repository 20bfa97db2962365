// The base of anim-graph node edit modes: the widget drives the node's values through DoTranslation, DoRotation and
// DoScale, inside one undoable transaction per drag.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "BonePose.h"
#include "IAnimNodeEditMode.h"

class USkeletalMeshComponent;

class ANIMGRAPH_API FAnimNodeEditMode : public IAnimNodeEditMode
{
public:
	FAnimNodeEditMode();

	// IAnimNodeEditMode interface
	virtual ECoordSystem GetWidgetCoordinateSystem() const override;
	virtual UE::Widget::EWidgetMode GetWidgetMode() const override;
	virtual UE::Widget::EWidgetMode ChangeToNextWidgetMode(UE::Widget::EWidgetMode CurWidgetMode) override;
	virtual bool SetWidgetMode(UE::Widget::EWidgetMode InWidgetMode) override;
	virtual FName GetSelectedBone() const override;
	virtual void DoTranslation(FVector& InTranslation) override {}
	virtual void DoRotation(FRotator& InRotation) override {}
	virtual void DoScale(FVector& InScale) override {}
	virtual void EnterMode(UAnimGraphNode_Base* InEditorNode, FAnimNode_Base* InRuntimeNode) override;
	virtual void ExitMode() override;

	// FEdMode interface
	virtual void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI) override;
	virtual bool HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy,
		const FViewportClick& Click) override;
	virtual FVector GetWidgetLocation() const override;
	virtual bool StartTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport) override;
	virtual bool EndTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport) override;
	virtual bool InputKey(FEditorViewportClient* InViewportClient, FViewport* InViewport, FKey InKey,
		EInputEvent InEvent) override;
	virtual bool InputDelta(FEditorViewportClient* InViewportClient, FViewport* InViewport, FVector& InDrag,
		FRotator& InRot, FVector& InScale) override;
	virtual bool GetCustomDrawingCoordinateSystem(FMatrix& InMatrix, void* InData) override;
	virtual bool GetCustomInputCoordinateSystem(FMatrix& InMatrix, void* InData) override;
	virtual bool ShouldDrawWidget() const override;
	virtual void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
		FCanvas* Canvas) override;
	virtual void Exit() override;

protected:
	// A component-space vector or rotation as the same change in Space, relative to the named bone of MeshBases.
	static FVector ConvertCSVectorToBoneSpace(const USkeletalMeshComponent* SkelComp, FVector& InCSVector,
		FCSPose<FCompactHeapPose>& MeshBases, const FName& BoneName, const EBoneControlSpace Space);
	static FQuat ConvertCSRotationToBoneSpace(const USkeletalMeshComponent* SkelComp, FRotator& InCSRotator,
		FCSPose<FCompactHeapPose>& MeshBases, const FName& BoneName, const EBoneControlSpace Space);

	bool bManipulating = false;
	bool bInTransaction = false;

	UAnimGraphNode_Base* AnimNode = nullptr;
	FAnimNode_Base* RuntimeAnimNode = nullptr;

private:
	// The stand-in draws nothing of its own; tests read how often a mode called down to it.
	friend class FAnimNodeEditModeTesting;
	int32 NumBaseRenders = 0;
	int32 NumBaseHUDDraws = 0;
};
