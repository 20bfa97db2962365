/*
 * Both sync bone steps have empty bodies and leave the pose unchanged.
 */
#include "AnimNode_BounzelPhysics.h"

void FAnimNode_BounzelPhysics::InitSyncBones(FComponentSpacePoseContext& Context)
{
}

void FAnimNode_BounzelPhysics::ApplySyncBones(FComponentSpacePoseContext& Context, const FBoneContainer& BoneContainer)
{
}
