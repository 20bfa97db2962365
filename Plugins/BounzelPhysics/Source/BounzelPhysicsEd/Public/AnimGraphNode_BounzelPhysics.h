// The animation Blueprint editor's node of the bone-physics node.
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "AnimNode_BounzelPhysics.h"
#include "EdGraph/EdGraphNodeUtils.h"
#include "AnimGraphNode_BounzelPhysics.generated.h"

class IDetailLayoutBuilder;
class UPackage;

UCLASS()
class BOUNZELPHYSICSED_API UAnimGraphNode_BounzelPhysics : public UAnimGraphNode_SkeletalControlBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Settings")
	FAnimNode_BounzelPhysics Node;

	/** Enables or disables debug drawing for bones. */
	UPROPERTY()
	bool bEnableDebugDrawBone = true;

	/** Enables or disables debug drawing for bone length rate. */
	UPROPERTY()
	bool bEnableDebugBoneLengthRate = true;

	/** Enables or disables debug drawing for limit angles. */
	UPROPERTY()
	bool bEnableDebugDrawLimitAngle = true;

	/** Enables or disables debug drawing for sync bones. */
	UPROPERTY()
	bool bEnableDebugDrawSyncBone = true;

	/** Enables or disables debug drawing for spherical limits. */
	UPROPERTY()
	bool bEnableDebugDrawSphereLimit = true;

	/** Enables or disables debug drawing for capsule limits. */
	UPROPERTY()
	bool bEnableDebugDrawCapsuleLimit = true;

	/** Enables or disables debug drawing for box limits. */
	UPROPERTY()
	bool bEnableDebugDrawBoxLimit = true;

	/** Enables or disables debug drawing for planar limits. */
	UPROPERTY()
	bool bEnableDebugDrawPlanerLimit = true;

	/** Enables or disables debug drawing for bone constraints. */
	UPROPERTY()
	bool bEnableDebugDrawBoneConstraint = true;

	/** Enables or disables debug drawing for external forces. */
	UPROPERTY()
	bool bEnableDebugDrawExternalForce = true;

	virtual ~UAnimGraphNode_BounzelPhysics() override = default;

	virtual void PostLoad() override;
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	virtual void ValidateAnimNodePostCompile(FCompilerResultsLog& MessageLog,
		UAnimBlueprintGeneratedClass* CompiledClass, int32 CompiledNodeIndex) override;
	virtual FEditorModeID GetEditorMode() const override;
	virtual void CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode) override;
	virtual void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder) override;

	/** Gives every limit of the node whose GUID is zero or repeats an earlier limit's a new one. */
	void EnsureUniqueLimitGuids();
	/** Copies the node's limits into a new limits data asset at a path the user picks. */
	void ExportLimitsDataAsset();
	/** Copies the node's bone constraints into a new bone-constraints data asset at a path the user picks. */
	void ExportBoneConstraintsDataAsset();

protected:
	virtual FText GetControllerDescription() const override;
	virtual const FAnimNode_SkeletalControlBase* GetNode() const override { return &Node; }

	virtual void CustomizeDetailTools(IDetailLayoutBuilder& DetailBuilder);
	virtual void CustomizeDetailDebugVisualizations(IDetailLayoutBuilder& DetailBuilder);

	/** Asks for the new asset's path, starting from the Blueprint's name with Suffix; null when cancelled or refused. */
	UPackage* CreateExportPackage(FString DialogTitle, FString Suffix, FString& OutAssetName) const;
	/** Selects the new asset, announces it and leaves it unsaved, then tells the user with a link that opens it. */
	void FinishExport(UObject* CreatedAsset, const FText& Message) const;
	void ShowExportNotification(UObject* CreatedAsset, const FText& Message) const;

private:
	FNodeTitleTextTable CachedNodeTitles;
};
