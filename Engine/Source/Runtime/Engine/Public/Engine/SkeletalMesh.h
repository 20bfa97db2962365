#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneContainer.h"
#include "Engine/SkinnedAsset.h"
#include "UObject/Object.h"
#include "SkeletalMesh.generated.h"

class UMaterialInterface;
class UPhysicsAsset;
class USkeletalMeshSocket;
class USkeleton;

/** A material slot of a skeletal mesh. */
USTRUCT(BlueprintType)
struct ENGINE_API FSkeletalMaterial
{
	GENERATED_BODY()

	FSkeletalMaterial() = default;
	FSkeletalMaterial(UMaterialInterface* InMaterialInterface, FName InMaterialSlotName = NAME_None)
		: MaterialInterface(InMaterialInterface), MaterialSlotName(InMaterialSlotName)
	{
	}

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = SkeletalMesh)
	TObjectPtr<UMaterialInterface> MaterialInterface = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = SkeletalMesh)
	FName MaterialSlotName;
};

/** Settings of one level of detail. */
USTRUCT()
struct ENGINE_API FSkeletalMeshLODInfo
{
	GENERATED_BODY()

	// Bones this level drops, with everything below them; a level also drops what the levels before it drop.
	UPROPERTY(EditAnywhere, Category = SkeletalMeshLODInfo)
	TArray<FBoneReference> BonesToRemove;
};

/**
 * A skinned mesh: its reference skeleton (the bones in hierarchy order with their reference pose), the skeleton asset
 * it animates with, sockets, material slots, levels of detail and the physics asset that describes its bodies.
 */
UCLASS(hidecategories = Object, BlueprintType)
class ENGINE_API USkeletalMesh : public USkinnedAsset
{
	GENERATED_BODY()

public:
	virtual const FReferenceSkeleton& GetRefSkeleton() const override { return RefSkeleton; }
	// Filled with FReferenceSkeletonModifier when the mesh is built.
	FReferenceSkeleton& GetRefSkeleton() { return RefSkeleton; }

	virtual USkeleton* GetSkeleton() const override { return Skeleton; }
	void SetSkeleton(USkeleton* InSkeleton) { Skeleton = InSkeleton; }
	virtual UPhysicsAsset* GetPhysicsAsset() const override { return PhysicsAsset; }
	void SetPhysicsAsset(UPhysicsAsset* InPhysicsAsset) { PhysicsAsset = InPhysicsAsset; }

	TArray<FSkeletalMaterial>& GetMaterials() { return Materials; }
	const TArray<FSkeletalMaterial>& GetMaterials() const { return Materials; }
	void SetMaterials(const TArray<FSkeletalMaterial>& InMaterials) { Materials = InMaterials; }

	virtual USkeletalMeshSocket* FindSocket(FName InSocketName) const override;
	USkeletalMeshSocket* FindSocketAndIndex(FName InSocketName, int32& OutIndex) const;
	int32 NumSockets() const { return Sockets.Num(); }
	USkeletalMeshSocket* GetSocketByIndex(int32 Index) const
	{
		return Sockets.IsValidIndex(Index) ? Sockets[Index].Get() : nullptr;
	}
	void AddSocket(USkeletalMeshSocket* InSocket, bool bAddToSkeleton = false);
	TArray<TObjectPtr<USkeletalMeshSocket>>& GetMeshOnlySocketList() { return Sockets; }
	const TArray<TObjectPtr<USkeletalMeshSocket>>& GetMeshOnlySocketList() const { return Sockets; }

	TArray<FSkeletalMeshLODInfo>& GetLODInfoArray() { return LODInfo; }
	FSkeletalMeshLODInfo* GetLODInfo(int32 Index) { return LODInfo.IsValidIndex(Index) ? &LODInfo[Index] : nullptr; }
	FSkeletalMeshLODInfo& AddLODInfo() { return LODInfo.AddDefaulted_GetRef(); }
	// Level 0 exists even without settings.
	virtual int32 GetLODNum() const override { return FMath::Max(1, LODInfo.Num()); }

	// Stand-in only (the engine keeps this in the mesh's render data): the bones that level LODIndex keeps, in index order.
	void GetRequiredBonesForLOD(int32 LODIndex, TArray<FBoneIndexType>& OutRequiredBones) const;

	virtual void Serialize(FArchive& Ar) override;

private:
	UPROPERTY(EditAnywhere, AssetRegistrySearchable, Category = Mesh)
	TObjectPtr<USkeleton> Skeleton = nullptr;

	UPROPERTY(EditAnywhere, AssetRegistrySearchable, Category = Physics)
	TObjectPtr<UPhysicsAsset> PhysicsAsset = nullptr;

	UPROPERTY(EditAnywhere, Category = SkeletalMesh)
	TArray<FSkeletalMaterial> Materials;

	UPROPERTY()
	TArray<TObjectPtr<USkeletalMeshSocket>> Sockets;

	UPROPERTY(EditAnywhere, Category = LevelOfDetail)
	TArray<FSkeletalMeshLODInfo> LODInfo;

	FReferenceSkeleton RefSkeleton;
};
