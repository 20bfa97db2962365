// The preview viewport's mode for the bone-physics node: pick, move, turn, resize and delete its collision limits.
#pragma once

#include "CoreMinimal.h"
#include "AnimNodeEditMode.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "UObject/WeakObjectPtr.h"

class FMaterialRenderProxy;
class UAnimGraphNode_BounzelPhysics;
class UBounzelPhysicsLimitsDataAsset;
class UMaterialInstanceDynamic;
class USkeletalMeshComponent;
struct FAnimNode_BounzelPhysics;
struct FBounzelPhysicsEditModeTestAccessor;

/**
 * Every edit goes to the node of the preview instance (seen at once) and to the graph node's record (saved with the
 * Blueprint); a limit of the node's limits data asset is written back into the asset as well.
 */
class FBounzelPhysicsEditMode : public FAnimNodeEditMode
{
public:
	FBounzelPhysicsEditMode();
	virtual ~FBounzelPhysicsEditMode() override;

	virtual bool InputKey(FEditorViewportClient* InViewportClient, FViewport* InViewport, FKey InKey,
		EInputEvent InEvent) override;

	// IAnimNodeEditMode interface
	virtual ECoordSystem GetWidgetCoordinateSystem() const override;
	virtual UE::Widget::EWidgetMode GetWidgetMode() const override;
	virtual void DoTranslation(FVector& InTranslation) override;
	virtual void DoRotation(FRotator& InRotation) override;
	virtual void DoScale(FVector& InScale) override;
	virtual void EnterMode(UAnimGraphNode_Base* InEditorNode, FAnimNode_Base* InRuntimeNode) override;
	virtual void ExitMode() override;

	// FLegacyEdModeWidgetHelper interface
	virtual FVector GetWidgetLocation() const override;
	virtual bool ShouldDrawWidget() const override;
	virtual bool GetCustomDrawingCoordinateSystem(FMatrix& InMatrix, void* InData) override;
	virtual bool HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy,
		const FViewportClick& Click) override;
	virtual void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI) override;
	virtual void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
		FCanvas* Canvas) override;

	// FGCObject interface
	virtual void AddReferencedObjects(FReferenceCollector& Collector) override;
	virtual FString GetReferencerName() const override;

	bool HasValidSelection() const;
	FCollisionLimitBase* GetSelectedRuntimeLimit() const;
	FCollisionLimitBase* GetSelectedGraphLimit() const;

	/** Index when it holds the limit of that Guid (or Guid is zero), otherwise the first limit of that Guid; -1 if none. */
	template <typename LimitType>
	static int32 FindLimitIndex(const TArray<LimitType>& Limits, int32 Index, const FGuid& Guid)
	{
		if (Limits.IsValidIndex(Index) && (!Guid.IsValid() || Limits[Index].Guid == Guid))
		{
			return Index;
		}
		if (!Guid.IsValid())
		{
			return INDEX_NONE;
		}
		return Limits.IndexOfByPredicate([&Guid](const LimitType& Limit) { return Limit.Guid == Guid; });
	}

private:
	friend struct FBounzelPhysicsEditModeTestAccessor;

	void OnGraphNodePropertyChanged(FPropertyChangedEvent& PropertyChangedEvent);
	void OnLimitsAssetEdited(const FPropertyChangedChainEvent& PropertyChangedEvent);
	void WatchLimitsAsset(UBounzelPhysicsLimitsDataAsset* Asset);
	void UnwatchLimitsAsset();
	void CopyLimitsDataToGraphNode();
	void CopyGraphNodeToPreview();
	FCollisionLimitBase* FindSelectedLimit(FAnimNode_BounzelPhysics& Node) const;

	void DeleteSelectedLimit();
	void ClearSelection();
	// Hands an edited limit of the limits data asset back to the asset.
	void WriteBackToLimitsAsset(FCollisionLimitBase& RuntimeLimit);
	void WarnEditFailed() const;

	// Drawing: what the viewport shows of the node while it runs in the preview.
	bool IsNodeEvaluating() const;
	bool IsPreviewMeshReady() const;
	void DrawBones(FPrimitiveDrawInterface* PDI) const;
	void DrawAngleLimits(FPrimitiveDrawInterface* PDI, const FMaterialRenderProxy* NodeMaterial) const;
	void DrawSyncBones(FPrimitiveDrawInterface* PDI, const FMaterialRenderProxy* MarkerMaterial) const;
	template <typename KindType>
	void DrawLimitKind(FPrimitiveDrawInterface* PDI, const FMaterialRenderProxy* NodeMaterial,
		const FMaterialRenderProxy* AssetMaterial) const;
	void DrawBoneConstraints(FPrimitiveDrawInterface* PDI) const;
	void DrawExternalForces(FPrimitiveDrawInterface* PDI) const;
	void DrawSelectedLimitMarker(FPrimitiveDrawInterface* PDI) const;

	USkeletalMeshComponent* GetPreviewMeshComponent() const;
	// Where the runtime node's stored positions are drawn: its base-bone space is taken into component space.
	FVector ToComponentSpace(const FVector& Location) const;
	FQuat ToComponentSpace(const FQuat& Rotation) const;

	FDelegateHandle GraphNodeChangedHandle;
	FDelegateHandle LimitsAssetEditedHandle;
	TWeakObjectPtr<UBounzelPhysicsLimitsDataAsset> WatchedLimitsAsset;
	FAnimNode_BounzelPhysics* PreviewRuntimeNode = nullptr;
	UAnimGraphNode_BounzelPhysics* EditorGraphNode = nullptr;
	ECollisionLimitType SelectedLimitType = ECollisionLimitType::None;
	int32 SelectedLimitIndex = INDEX_NONE;
	ECollisionSourceType SelectedLimitSource = ECollisionSourceType::AnimNode;
	FGuid SelectedLimitGuid;
	UE::Widget::EWidgetMode CurrentWidgetMode = UE::Widget::WM_Translate;
	TObjectPtr<UMaterialInstanceDynamic> PhysicsAssetLimitMaterial = nullptr;
};
