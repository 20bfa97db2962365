/*
 * The limit updates and the two asset steps have empty bodies, so limit arrays passed in come back
 * unchanged and the node keeps its state.
 */
#include "AnimNode_BounzelPhysics.h"

// A const method: a change to a limit has to go through the non-const Limits reference, not
// through the node.
void FAnimNode_BounzelPhysics::UpdateSphericalLimits(
	TArray<FSphericalLimit>& Limits, FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
}

void FAnimNode_BounzelPhysics::UpdateCapsuleLimits(
	TArray<FCapsuleLimit>& Limits, FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
}

void FAnimNode_BounzelPhysics::UpdateBoxLimits(
	TArray<FBoxLimit>& Limits, FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
}

void FAnimNode_BounzelPhysics::UpdatePlanerLimits(
	TArray<FPlanarLimit>& Limits, FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
}

void FAnimNode_BounzelPhysics::ApplyLimitsDataAsset(const FBoneContainer& BoneContainer)
{
}

void FAnimNode_BounzelPhysics::ApplyPhysicsAsset(const FBoneContainer& BoneContainer)
{
}
