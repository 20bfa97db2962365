#include "AnimNode_BounzelPhysics.h"

#include "BounzelPhysicsStats.h"

void FAnimNode_BounzelPhysics::UpdatePhysicsSettingsOfModifyBones()
{
}

void FAnimNode_BounzelPhysics::SimulateModifyBones(FComponentSpacePoseContext& Output, const FTransform& ComponentTransform)
{
	// Nothing is simulated, so none of this evaluation's component movement is consumed: it carries over to the next one.
	if (DeltaTime <= 0.0f)
	{
		SubstepMoveAlpha = 0.0f;
		return;
	}
}

void FAnimNode_BounzelPhysics::WarmUp(FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, FTransform& ComponentTransform)
{
}

void FAnimNode_BounzelPhysics::ApplySimulateResult(FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, TArray<FBoneTransform>& OutBoneTransforms)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ApplySimulateResult);
	FinalizeBoneTransforms(OutBoneTransforms);
}
