#pragma once

#include "CoreMinimal.h"
#include "Async/Future.h"
#include "Components/SkinnedMeshComponent.h"
#include "Templates/SubclassOf.h"
#include "SkeletalMeshComponent.generated.h"

class FCompactPose;
class UAnimInstance;
class USkeletalMesh;

/**
 * A skinned mesh component animated by an anim instance. Besides the component-space pose it keeps the local
 * (parent-relative) transform of every bone, and the bones that its current level of detail needs.
 */
UCLASS(Blueprintable, ClassGroup = (Rendering, Common), HideCategories = Object, EditInlineNew,
	meta = (BlueprintSpawnableComponent))
class ENGINE_API USkeletalMeshComponent : public USkinnedMeshComponent
{
	GENERATED_BODY()

public:
	// The class SetAnimInstanceClass/InitAnim creates the anim instance from.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Animation)
	TSubclassOf<UAnimInstance> AnimClass;

	UPROPERTY(Transient, NonTransactional)
	TObjectPtr<UAnimInstance> AnimScriptInstance = nullptr;

	// Mesh indices of the bones the current level of detail needs, in index order.
	TArray<FBoneIndexType> RequiredBones;

	USkeletalMesh* GetSkeletalMeshAsset() const;
	void SetSkeletalMeshAsset(USkeletalMesh* NewMesh) { SetSkeletalMesh(NewMesh); }
	virtual void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
	virtual void SetSkinnedAsset(USkinnedAsset* InSkinnedAsset, bool bReinitPose = true) override;

	UAnimInstance* GetAnimInstance() const { return AnimScriptInstance; }
	// Creates a new anim instance of the class (none for null) and initialises it.
	void SetAnimInstanceClass(UClass* NewClass);
	// Creates the anim instance from AnimClass when there is none (or always with bForceReinit) and initialises it.
	void InitAnim(bool bForceReinit);
	// True while a parallel evaluation is in flight; with bBlockOnTask (game thread only) it is completed first.
	bool HandleExistingParallelEvaluationTask(bool bBlockOnTask, bool bPerformPostAnimEvaluation);
	const TArray<UAnimInstance*>& GetLinkedAnimInstances() const { return LinkedInstances; }
	UAnimInstance* GetPostProcessInstance() const { return PostProcessAnimInstance; }

	// Local transform of every bone of the reference skeleton.
	const TArray<FTransform>& GetBoneSpaceTransforms() const { return BoneSpaceTransforms; }
	TArray<FTransform>& GetEditableBoneSpaceTransforms() { return BoneSpaceTransforms; }

	// Recomputes RequiredBones for a level of detail.
	void RecalcRequiredBones(int32 LODIndex);

	// The bodies of the physics asset, each on its bone as the component is posed; none without a physics asset.
	virtual void GetStandInQueryBodies(TArray<FStandInQueryBody>& OutBodies) const override;

protected:
	virtual void AllocateTransformData() override;
	virtual void OnRegister() override;

private:
	// Stand-in only, reached through Testing/StandInSkeletalMeshComponent.h.
	friend struct FStandInSkeletalMeshComponent;

	/**
	 * Takes an evaluated pose of the required bones as the component's pose (the engine's evaluation writes it
	 * itself). Bones the pose lacks keep their local reference transform. Children attached to bones or
	 * sockets move with them.
	 */
	void ApplyEvaluatedPose(const FCompactPose& Pose);
	// Recomputes the component-space pose from BoneSpaceTransforms (after a test edits them).
	void RefreshComponentSpaceFromBoneSpace();

	TArray<FTransform> BoneSpaceTransforms;

	TArray<UAnimInstance*> LinkedInstances;

	// The stand-in's evaluations complete inside their frame; a test puts one in flight through
	// Testing/StandInSkeletalMeshComponent.h.
	TFuture<void> ParallelEvaluationTask;

	UPROPERTY(Transient)
	TObjectPtr<UAnimInstance> PostProcessAnimInstance = nullptr;
};
