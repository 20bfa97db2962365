/*
 * Drives a skinned mesh with an animation instance and turns evaluated poses into bone transforms.
 * A pose arrives in ApplyEvaluatedPose relative to each bone's parent, is stored in
 * BoneSpaceTransforms, and is then accumulated into ComponentSpaceTransforms, which the bone and
 * socket queries read. Changing the mesh rebuilds the required bones and initializes the animation
 * again.
 */
#include "Components/SkeletalMeshComponent.h"

#include "Animation/AnimInstance.h"
#include "AnimationRuntime.h"
#include "BonePose.h"
#include "Engine/SkeletalMesh.h"
#include "PhysicsEngine/PhysicsAsset.h"

USkeletalMesh* USkeletalMeshComponent::GetSkeletalMeshAsset() const
{
	return Cast<USkeletalMesh>(GetSkinnedAsset());
}

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
	SetSkinnedAsset(NewMesh, bReinitPose);
}

void USkeletalMeshComponent::SetSkinnedAsset(USkinnedAsset* InSkinnedAsset, bool bReinitPose)
{
	Super::SetSkinnedAsset(InSkinnedAsset, bReinitPose);
	// Needs the new asset in place, so it follows the Super call.
	RecalcRequiredBones(GetPredictedLODLevel());
	if (AnimScriptInstance)
	{
		AnimScriptInstance->InitializeAnimation();
	}
}

void USkeletalMeshComponent::OnRegister()
{
	Super::OnRegister();
	// False keeps an instance that already exists; it is still initialized again.
	InitAnim(false);
}

void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
	AnimClass = NewClass;
	InitAnim(true);
}

// Returns whether a task was pending on entry, so the answer is true even after the wait has
// finished it. Without bBlockOnTask the task is left running.
bool USkeletalMeshComponent::HandleExistingParallelEvaluationTask(bool bBlockOnTask, bool bPerformPostAnimEvaluation)
{
	if (!ParallelEvaluationTask.IsValid())
	{
		return false;
	}
	if (bBlockOnTask)
	{
		check(IsInGameThread());
		ParallelEvaluationTask.Wait();
		// Wait leaves the future valid, so it is replaced by an empty one; otherwise the next call
		// would report the task again.
		ParallelEvaluationTask = TFuture<void>();
	}
	return true;
}

void USkeletalMeshComponent::InitAnim(bool bForceReinit)
{
	if (bForceReinit || !AnimScriptInstance)
	{
		// A null class drops the current instance and leaves the mesh without animation.
		AnimScriptInstance = AnimClass ? NewObject<UAnimInstance>(this, AnimClass.Get()) : nullptr;
	}
	if (AnimScriptInstance)
	{
		AnimScriptInstance->InitializeAnimation();
	}
}

void USkeletalMeshComponent::RecalcRequiredBones(int32 LODIndex)
{
	RequiredBones.Reset();
	if (const USkeletalMesh* Mesh = GetSkeletalMeshAsset())
	{
		Mesh->GetRequiredBonesForLOD(LODIndex, RequiredBones);
	}
}

void USkeletalMeshComponent::AllocateTransformData()
{
	Super::AllocateTransformData();
	BoneSpaceTransforms.Reset();
	if (const USkinnedAsset* Asset = GetSkinnedAsset())
	{
		BoneSpaceTransforms = Asset->GetRefSkeleton().GetRefBonePose();
	}
}

void USkeletalMeshComponent::ApplyEvaluatedPose(const FCompactPose& Pose)
{
	const USkinnedAsset* Asset = GetSkinnedAsset();
	if (!Asset || !Pose.IsValid())
	{
		return;
	}
	// The compact pose may hold fewer bones than the mesh, so bones it lacks start from the
	// reference pose instead of keeping values from the previous one.
	BoneSpaceTransforms = Asset->GetRefSkeleton().GetRefBonePose();
	const FBoneContainer& BoneContainer = Pose.GetBoneContainer();
	for (const FCompactPoseBoneIndex BoneIndex : Pose.ForEachBoneIndex())
	{
		const int32 MeshIndex = BoneContainer.MakeMeshPoseIndex(BoneIndex).GetInt();
		if (BoneSpaceTransforms.IsValidIndex(MeshIndex))
		{
			BoneSpaceTransforms[MeshIndex] = Pose[BoneIndex];
		}
	}
	RefreshComponentSpaceFromBoneSpace();
}

void USkeletalMeshComponent::RefreshComponentSpaceFromBoneSpace()
{
	const USkinnedAsset* Asset = GetSkinnedAsset();
	if (!Asset)
	{
		return;
	}
	FAnimationRuntime::FillUpComponentSpaceTransforms(Asset->GetRefSkeleton(), BoneSpaceTransforms,
		ComponentSpaceTransforms);
	// Components attached to bones or sockets have moved, although this component's own transform
	// has not.
	UpdateChildTransforms();
}

// Appends world-space shapes without emptying OutBodies first. Null bodies and bodies whose bone
// the mesh lacks are skipped.
void USkeletalMeshComponent::GetStandInQueryBodies(TArray<FStandInQueryBody>& OutBodies) const
{
	const UPhysicsAsset* PhysicsAsset = GetPhysicsAsset();
	if (!PhysicsAsset)
	{
		return;
	}
	for (const USkeletalBodySetup* Body : PhysicsAsset->SkeletalBodySetups)
	{
		const int32 BoneIndex = Body ? GetBoneIndex(Body->BoneName) : INDEX_NONE;
		if (BoneIndex == INDEX_NONE)
		{
			continue;
		}
		// Shapes keep their authored size: bodies are not scaled with the bone here.
		const FTransform BoneTransform = GetBoneTransform(BoneIndex);
		const FTransform BoneFrame(BoneTransform.GetRotation(), BoneTransform.GetTranslation());
		const auto AddBody =
			[&OutBodies, &BoneFrame, Body](const FTransform& ElementTransform, const FCollisionShape& Shape)
		{ OutBodies.Add({ElementTransform * BoneFrame, Shape, Body->BoneName}); };
		for (const FKSphereElem& Sphere : Body->AggGeom.SphereElems)
		{
			AddBody(Sphere.GetTransform(), FCollisionShape::MakeSphere(Sphere.Radius));
		}
		for (const FKBoxElem& Box : Body->AggGeom.BoxElems)
		{
			// X, Y and Z are full edge lengths, while MakeBox takes half extents.
			AddBody(Box.GetTransform(), FCollisionShape::MakeBox(FVector(Box.X, Box.Y, Box.Z) * 0.5));
		}
		for (const FKSphylElem& Capsule : Body->AggGeom.SphylElems)
		{
			// Length covers only the straight part between the caps: length 20 with radius 5 gives
			// a half height of 10 + 5 = 15.
			AddBody(Capsule.GetTransform(),
				FCollisionShape::MakeCapsule(Capsule.Radius, Capsule.Length * 0.5f + Capsule.Radius));
		}
	}
}
