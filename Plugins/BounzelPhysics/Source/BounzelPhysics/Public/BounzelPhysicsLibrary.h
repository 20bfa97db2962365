// Blueprint functions that drive the bone-physics nodes of anim graphs.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsReference.h"
#include "BounzelPhysicsTypes.h"
#include "GameplayTagContainer.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "BounzelPhysicsLibrary.generated.h"

class UAnimInstance;
class UBounzelPhysicsLimitsDataAsset;
class USkeletalMeshComponent;

/**
 * Blueprint function library exposing operations on a BounzelPhysics anim node.
 */
UCLASS()
class BOUNZELPHYSICS_API UBounzelPhysicsLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Get a BounzelPhysics from an anim node */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "Result"))
	static FBounzelPhysicsReference ConvertToBounzelPhysics(const FAnimNodeReference& Node, EAnimNodeReferenceConversionResult& Result);

	/** Get a BounzelPhysics from an anim node (pure). */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe, DisplayName = "Convert to Bounzel Physics (Pure)"))
	static void ConvertToBounzelPhysicsPure(const FAnimNodeReference& Node, FBounzelPhysicsReference& BounzelPhysics, bool& Result);

	// Appends the BounzelPhysics nodes of the instance's graph that pass the tag filter (an empty filter passes every
	// node); true when this call appended any.
	static bool CollectBounzelPhysicsNodes(TArray<FBounzelPhysicsReference>& OutNodes, UAnimInstance* AnimInstance, const FGameplayTagContainer& FilterTags,
		bool bFilterExactMatch);
	// The same over the component's main, linked and post-process anim instances, in that order. Game thread only:
	// the callers go on to change the nodes that the component's evaluation reads.
	static bool CollectBounzelPhysicsNodes(TArray<FBounzelPhysicsReference>& OutNodes, USkeletalMeshComponent* MeshComp, const FGameplayTagContainer& FilterTags,
		bool bFilterExactMatch);

	/** ResetDynamics */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference ResetDynamics(const FBounzelPhysicsReference& BounzelPhysics);

	/** PhysicsSettings */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetPhysicsSettings(const FBounzelPhysicsReference& BounzelPhysics, const FBounzelPhysicsSettings& PhysicsSettings);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsSettings GetPhysicsSettings(const FBounzelPhysicsReference& BounzelPhysics);

	/** DummyBoneLength */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetDummyBoneLength(const FBounzelPhysicsReference& BounzelPhysics, float DummyBoneLength);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetDummyBoneLength(const FBounzelPhysicsReference& BounzelPhysics);

	/** BoneSubdivisionCount */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics, int32 BoneSubdivisionCount);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static int32 GetBoneSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics);

	/** BoneSubdivisionCollisionOnly */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneSubdivisionCollisionOnly(const FBounzelPhysicsReference& BounzelPhysics, bool bBoneSubdivisionCollisionOnly);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetBoneSubdivisionCollisionOnly(const FBounzelPhysicsReference& BounzelPhysics);

	/** BoneConstraintSubdivisionCount */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneConstraintSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics, int32 BoneConstraintSubdivisionCount);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static int32 GetBoneConstraintSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics);

	/** A runtime scalar: takes effect at the next evaluation without a rebuild. */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneConstraintSubdivisionFeedbackScale(const FBounzelPhysicsReference& BounzelPhysics, float BoneConstraintSubdivisionFeedbackScale);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetBoneConstraintSubdivisionFeedbackScale(const FBounzelPhysicsReference& BounzelPhysics);

	/** TeleportDistanceThreshold */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetTeleportDistanceThreshold(const FBounzelPhysicsReference& BounzelPhysics, float TeleportDistanceThreshold);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetTeleportDistanceThreshold(const FBounzelPhysicsReference& BounzelPhysics);

	/** TeleportRotationThreshold */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetTeleportRotationThreshold(const FBounzelPhysicsReference& BounzelPhysics, float TeleportRotationThreshold);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetTeleportRotationThreshold(const FBounzelPhysicsReference& BounzelPhysics);

	/** Gravity */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetGravity(const FBounzelPhysicsReference& BounzelPhysics, FVector Gravity);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FVector GetGravity(const FBounzelPhysicsReference& BounzelPhysics);

	/** EnableWind */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetEnableWind(const FBounzelPhysicsReference& BounzelPhysics, bool bEnableWind);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetEnableWind(const FBounzelPhysicsReference& BounzelPhysics);

	/** WindScale */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetWindScale(const FBounzelPhysicsReference& BounzelPhysics, float WindScale);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetWindScale(const FBounzelPhysicsReference& BounzelPhysics);

	/** AllowWorldCollision */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetAllowWorldCollision(const FBounzelPhysicsReference& BounzelPhysics, bool bAllowWorldCollision);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetAllowWorldCollision(const FBounzelPhysicsReference& BounzelPhysics);

	/** NeedWarmUp */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetNeedWarmUp(const FBounzelPhysicsReference& BounzelPhysics, bool bNeedWarmUp);
	/** NeedWarmUp */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetNeedWarmUp(const FBounzelPhysicsReference& BounzelPhysics);

	/** LimitsDataAsset */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetLimitsDataAsset(const FBounzelPhysicsReference& BounzelPhysics, UBounzelPhysicsLimitsDataAsset* LimitsDataAsset);
	/** LimitsDataAsset */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static UBounzelPhysicsLimitsDataAsset* GetLimitsDataAsset(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set whether this node acts as a shared collision source */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetSharedCollisionSource(const FBounzelPhysicsReference& BounzelPhysics, bool bSharedCollisionSource);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static bool GetSharedCollisionSource(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set whether to use shared collision limits from other BounzelPhysics nodes */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetUseSharedCollision(const FBounzelPhysicsReference& BounzelPhysics, bool bUseSharedCollision);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static bool GetUseSharedCollision(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set the group tag for shared collision */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetSharedCollisionGroupTag(const FBounzelPhysicsReference& BounzelPhysics, FGameplayTag SharedCollisionGroupTag);
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FGameplayTag GetSharedCollisionGroupTag(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set RootBone */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetRootBoneName(const FBounzelPhysicsReference& BounzelPhysics, const FName& RootBoneName);
	/** Get RootBone */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FName GetRootBoneName(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set ExcludeBones */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetExcludeBoneNames(const FBounzelPhysicsReference& BounzelPhysics, const TArray<FName>& ExcludeBoneNames);
	/** Get ExcludeBones */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static TArray<FName> GetExcludeBoneNames(const FBounzelPhysicsReference& BounzelPhysics);
};
