// A reusable set of collision limits.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "Engine/DataAsset.h"
#include "Interfaces/Interface_BoneReferenceSkeletonProvider.h"
#include "BounzelPhysicsLimitsDataAsset.generated.h"

class USkeleton;

/** 旧形式のコリジョンリミットの基底（非推奨）。
 Base of the collision limits of the old layout (deprecated). */
USTRUCT(meta = (Deprecated))
struct alignas(16) FCollisionLimitDataBase
{
	GENERATED_BODY()

	FCollisionLimitDataBase() : Guid(FGuid::NewGuid()) {}

	UPROPERTY()
	FBoneReference DrivingBoneReference;

	// The driving bone of records saved before bone references were used.
	UPROPERTY()
	FName DrivingBoneName;

	UPROPERTY()
	FVector OffsetLocation = FVector::ZeroVector;

	UPROPERTY()
	FRotator OffsetRotation = FRotator::ZeroRotator;

	UPROPERTY()
	FVector Location = FVector::ZeroVector;

	UPROPERTY()
	FQuat Rotation = FQuat::Identity;

	UPROPERTY()
	FGuid Guid;
};

USTRUCT(meta = (Deprecated))
struct BOUNZELPHYSICS_API FSphericalLimitData : public FCollisionLimitDataBase
{
	GENERATED_BODY()

	UPROPERTY()
	float Radius = 5.0f;

	UPROPERTY()
	ESphericalLimitType LimitType = ESphericalLimitType::Outer;
};

USTRUCT(meta = (Deprecated))
struct BOUNZELPHYSICS_API FCapsuleLimitData : public FCollisionLimitDataBase
{
	GENERATED_BODY()

	UPROPERTY()
	float Radius = 5.0f;

	UPROPERTY()
	float Length = 10.0f;
};

USTRUCT(meta = (Deprecated))
struct BOUNZELPHYSICS_API FBoxLimitData : public FCollisionLimitDataBase
{
	GENERATED_BODY()

	UPROPERTY()
	FVector Extent = FVector(5.0, 5.0, 5.0);
};

USTRUCT(meta = (Deprecated))
struct BOUNZELPHYSICS_API FPlanarLimitData : public FCollisionLimitDataBase
{
	GENERATED_BODY()

	UPROPERTY()
	FPlane Plane = FPlane(0.0, 0.0, 0.0, 0.0);
};

#if WITH_EDITOR
DECLARE_MULTICAST_DELEGATE_OneParam(FOnBounzelPhysicsLimitsEdited, const FPropertyChangedChainEvent&);
#endif

/** 再利用できるコリジョンリミットのセット。
 A reusable set of collision limits. */
UCLASS(BlueprintType, Blueprintable)
class BOUNZELPHYSICS_API UBounzelPhysicsLimitsDataAsset : public UDataAsset, public IBoneReferenceSkeletonProvider
{
	GENERATED_BODY()

public:
#if WITH_EDITORONLY_DATA
	/** ドライビングボーンの選択に使うスケルトン。
	 Skeleton whose bones the driving-bone pickers offer. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Skeleton")
	TObjectPtr<USkeleton> Skeleton = nullptr;

	UPROPERTY(meta = (DeprecatedProperty,
				  DeprecationMessage = "Limits of the old layout, converted into SphericalLimits on load"))
	TArray<FSphericalLimitData> SphericalLimitsData;

	UPROPERTY(meta = (DeprecatedProperty,
				  DeprecationMessage = "Limits of the old layout, converted into CapsuleLimits on load"))
	TArray<FCapsuleLimitData> CapsuleLimitsData;

	UPROPERTY(
		meta = (DeprecatedProperty, DeprecationMessage = "Limits of the old layout, converted into BoxLimits on load"))
	TArray<FBoxLimitData> BoxLimitsData;

	UPROPERTY(meta = (DeprecatedProperty,
				  DeprecationMessage = "Limits of the old layout, converted into PlanarLimits on load"))
	TArray<FPlanarLimitData> PlanarLimitsData;
#endif

	/** アセットの球コリジョン。
	 The asset's spheres. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Spherical Limits")
	TArray<FSphericalLimit> SphericalLimits;

	/** アセットのカプセルコリジョン。
	 The asset's capsules. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Capsule Limits")
	TArray<FCapsuleLimit> CapsuleLimits;

	/** アセットのボックスコリジョン。
	 The asset's boxes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Box Limits")
	TArray<FBoxLimit> BoxLimits;

	/** アセットの平面コリジョン。
	 The asset's planes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Planar Limits")
	TArray<FPlanarLimit> PlanarLimits;

#if WITH_EDITOR
	// Broadcast after every property edit of the asset, so that views of its limits can follow.
	FOnBounzelPhysicsLimitsEdited OnLimitsEdited;

	// Writes a limit edited elsewhere (the viewport) back into the element of the same shape and Guid.
	void UpdateLimit(FCollisionLimitBase* Limit);
#endif

	USkeleton* GetSkeleton(bool& bInvalidSkeletonIsError, const IPropertyHandle* PropertyHandle) override;

	void Serialize(FArchive& Ar) override;
	void Serialize(FStructuredArchive::FRecord Record) override;
	void PostLoad() override;
#if WITH_EDITOR
	void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent) override;
#endif

private:
#if WITH_EDITORONLY_DATA
	// Rebuilds the current arrays from the records of the old layout.
	void Sync();
	// Gives a new Guid to every limit whose Guid is unset or already held by an earlier limit.
	void EnsureUniqueCollisionGuids();
	// Sets every limit's Type to the shape of the array that holds it, whatever was loaded.
	void StampLimitTypes();
#endif
};
