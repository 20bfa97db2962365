#pragma once

#include "CoreMinimal.h"
#include "BoneIndices.h"
#include "Components/MeshComponent.h"
#include "UObject/Object.h"
#include "SkinnedMeshComponent.generated.h"

class UPhysicsAsset;
class USkeletalMeshSocket;
class USkinnedAsset;

namespace EBoneSpaces
{
	enum Type : int
	{
		WorldSpace,
		ComponentSpace,
	};
}

/**
 * A mesh component drawn from a skinned asset. It holds the current pose as one component-space transform per bone
 * of the asset's reference skeleton (the reference pose until something animates it) and answers bone and socket
 * queries from it.
 */
UCLASS(Abstract, HideCategories = Object)
class ENGINE_API USkinnedMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	// The component whose pose this one follows; not valid for a component that follows no other.
	UPROPERTY(BlueprintReadOnly, Category = "Mesh")
	TWeakObjectPtr<USkinnedMeshComponent> LeaderPoseComponent;

	// Replaces the asset's physics asset when set.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Physics)
	TObjectPtr<UPhysicsAsset> PhysicsAssetOverride = nullptr;

	USkinnedAsset* GetSkinnedAsset() const { return SkinnedAsset; }
	// Sets the asset and resets the pose to its reference pose.
	virtual void SetSkinnedAsset(USkinnedAsset* InSkinnedAsset, bool bReinitPose = true);
	void SetSkinnedAssetAndUpdate(USkinnedAsset* InSkinnedAsset, bool bReinitPose = true)
	{
		SetSkinnedAsset(InSkinnedAsset, bReinitPose);
	}

	void SetLeaderPoseComponent(USkinnedMeshComponent* NewLeaderBoneComponent, bool bForceUpdate = false,
		bool bInFollowerShouldTickPose = false);
	virtual UPhysicsAsset* GetPhysicsAsset() const;

	// INDEX_NONE for None, unknown names and socket names.
	int32 GetBoneIndex(FName BoneName) const;
	FName GetBoneName(int32 BoneIndex) const;
	int32 GetNumBones() const;
	FName GetParentBone(FName BoneName) const;

	// Current pose, one component-space transform per bone of the reference skeleton.
	const TArray<FTransform>& GetComponentSpaceTransforms() const { return ComponentSpaceTransforms; }
	TArray<FTransform>& GetEditableComponentSpaceTransforms() { return ComponentSpaceTransforms; }
	FTransform GetBoneTransform(int32 BoneIndex) const;
	FTransform GetBoneTransform(int32 BoneIndex, const FTransform& LocalToWorld) const;
	FTransform GetBoneTransform(FName InBoneName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	FVector GetBoneLocation(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;
	FQuat GetBoneQuaternion(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;
	// Local reference transform of the bone (identity for an invalid index).
	FTransform GetRefPoseTransform(const int32 BoneIndex) const;
	FVector GetRefPosePosition(const int32 BoneIndex) const { return GetRefPoseTransform(BoneIndex).GetTranslation(); }

	// A bone's or a mesh socket's transform; any other name gives the component's own transform.
	virtual FTransform GetSocketTransform(FName InSocketName,
		ERelativeTransformSpace TransformSpace = RTS_World) const override;
	virtual bool DoesSocketExist(FName InSocketName) const override;
	virtual bool HasAnySockets() const override;
	virtual TArray<FName> GetAllSocketNames() const override;
	USkeletalMeshSocket const* GetSocketByName(FName InSocketName) const;

	// The level of detail in use: the forced one, or 0.
	int32 GetPredictedLODLevel() const { return PredictedLODLevel; }
	// 0 means automatic; N forces level N - 1.
	void SetForcedLOD(int32 InNewForcedLOD);
	int32 GetForcedLOD() const { return ForcedLodModel; }
	int32 GetNumLODs() const;

	virtual int32 GetNumMaterials() const override;
	virtual UMaterialInterface* GetMaterial(int32 MaterialIndex) const override;

protected:
	// Resets the pose to the asset's reference pose.
	virtual void AllocateTransformData();

	TArray<FTransform> ComponentSpaceTransforms;

private:
	FTransform GetBoneFrame(int32 BoneIndex, ERelativeTransformSpace TransformSpace) const;
	// A component-space transform in TransformSpace; ParentComponentSpaceTM is what parent-bone space is relative to.
	FTransform ExpressInSpace(const FTransform& ComponentSpaceTM, const FTransform* ParentComponentSpaceTM,
		ERelativeTransformSpace TransformSpace) const;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Mesh", meta = (AllowPrivateAccess = "true"))
	TObjectPtr<USkinnedAsset> SkinnedAsset = nullptr;

	UPROPERTY(EditAnywhere, AdvancedDisplay, Category = LOD)
	int32 ForcedLodModel = 0;

	int32 PredictedLODLevel = 0;
};
