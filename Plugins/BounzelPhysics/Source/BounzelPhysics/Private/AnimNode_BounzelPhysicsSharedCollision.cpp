/*
 * The shared collision steps have empty bodies, so calling them leaves node and pose unchanged.
 */
#include "AnimNode_BounzelPhysics.h"

void FAnimNode_BounzelPhysics::InitializeSharedCollision()
{
}

void FAnimNode_BounzelPhysics::UpdateSharedCollisionLimits(FComponentSpacePoseContext& Output)
{
}

void FAnimNode_BounzelPhysics::WriteSharedCollisionToSubsystem(FComponentSpacePoseContext& Output)
{
}
