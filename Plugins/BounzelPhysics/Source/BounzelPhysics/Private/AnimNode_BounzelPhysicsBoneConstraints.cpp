/*
 * Both bone constraint steps have empty bodies, so calling them changes nothing.
 */
#include "AnimNode_BounzelPhysics.h"

void FAnimNode_BounzelPhysics::ApplyBoneConstraintDataAsset(const FBoneContainer& BoneContainer)
{
}

void FAnimNode_BounzelPhysics::InitBoneConstraints()
{
}
