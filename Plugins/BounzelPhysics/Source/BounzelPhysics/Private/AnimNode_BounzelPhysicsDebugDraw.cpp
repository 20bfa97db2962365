/*
 * The debug drawing step has an empty body and draws nothing.
 */
#include "AnimNode_BounzelPhysics.h"

void FAnimNode_BounzelPhysics::AnimDrawDebug(FComponentSpacePoseContext& Output)
{
}
