/*
 * Passes work through a graph of animation nodes by way of pose links. A link forwards
 * initialisation, bone caching, updates, debug gathering and evaluation to its linked node;
 * unlinked, it does nothing or, for evaluation, gives the reference pose. Pose contexts take their
 * bones from the instance proxy, so the proxy's required bones need to be built before a context
 * is made.
 */
#include "Animation/AnimNodeBase.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"

UObject* FAnimationBaseContext::GetAnimInstanceObject() const
{
	return AnimInstanceProxy ? AnimInstanceProxy->GetAnimInstanceObject() : nullptr;
}

FPoseContext::FPoseContext(FAnimInstanceProxy* InAnimInstanceProxy) : FAnimationBaseContext(InAnimInstanceProxy)
{
	// Without a proxy the pose is left with no bone container.
	if (InAnimInstanceProxy)
	{
		Pose.SetBoneContainer(&InAnimInstanceProxy->GetRequiredBones());
	}
}

bool FPoseContext::ContainsNaN() const
{
	for (const FTransform& Bone : Pose.GetBones())
	{
		if (Bone.ContainsNaN())
		{
			return true;
		}
	}
	return false;
}

FComponentSpacePoseContext::FComponentSpacePoseContext(FAnimInstanceProxy* InAnimInstanceProxy)
	: FAnimationBaseContext(InAnimInstanceProxy)
{
	ResetToRefPose();
}

void FComponentSpacePoseContext::ResetToRefPose()
{
	// A missing proxy is passed on as a null container, so a context can still be constructed.
	Pose.InitPose(AnimInstanceProxy ? &AnimInstanceProxy->GetRequiredBones() : nullptr);
}

bool FComponentSpacePoseContext::ContainsNaN() const
{
	for (const FTransform& Bone : Pose.GetPose().GetBones())
	{
		if (Bone.ContainsNaN())
		{
			return true;
		}
	}
	return false;
}

FString FNodeDebugData::GetNodeName(const FAnimNode_Base* Node) const
{
	// The label is the same for any node, so it cannot tell nodes apart; null gives an empty
	// string.
	return Node ? FString(TEXT("AnimNode")) : FString();
}

void FPoseLinkBase::Initialize(const FAnimationInitializeContext& Context)
{
	if (LinkedNode)
	{
		LinkedNode->Initialize_AnyThread(Context);
	}
}

void FPoseLinkBase::CacheBones(const FAnimationCacheBonesContext& Context)
{
	if (LinkedNode)
	{
		LinkedNode->CacheBones_AnyThread(Context);
	}
}

void FPoseLinkBase::Update(const FAnimationUpdateContext& Context)
{
	if (LinkedNode)
	{
		LinkedNode->Update_AnyThread(Context);
	}
}

void FPoseLinkBase::GatherDebugData(FNodeDebugData& DebugData)
{
	if (LinkedNode)
	{
		LinkedNode->GatherDebugData(DebugData);
	}
}

void FPoseLink::Evaluate(FPoseContext& Output)
{
	if (LinkedNode)
	{
		LinkedNode->Evaluate_AnyThread(Output);
		return;
	}
	// An open input still writes the output, so the caller does not go on with whatever the pose
	// held before.
	Output.ResetToRefPose();
}

void FComponentSpacePoseLink::EvaluateComponentSpace(FComponentSpacePoseContext& Output)
{
	if (LinkedNode)
	{
		LinkedNode->EvaluateComponentSpace_AnyThread(Output);
		return;
	}
	Output.ResetToRefPose();
}

void FAnimNode_Base::Evaluate_AnyThread(FPoseContext& Output)
{
	// The fallback for a node with no evaluation of its own.
	Output.ResetToRefPose();
}

void FAnimNode_Base::EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output)
{
	// A local-space node linked where a component-space pose is wanted: its local pose, converted.
	FPoseContext LocalPose(Output.AnimInstanceProxy);
	Evaluate_AnyThread(LocalPose);
	// The local pose is not used again, so it is moved rather than copied.
	Output.Pose.InitPose(MoveTemp(LocalPose.Pose));
}

bool FAnimNode_Base::IsLODEnabled(FAnimInstanceProxy* AnimInstanceProxy) const
{
	const int32 Threshold = GetLODThreshold();
	// INDEX_NONE means no limit, and without a proxy the node counts as enabled. A threshold of 1
	// allows LODs 0 and 1 but not 2.
	return Threshold == INDEX_NONE || !AnimInstanceProxy || AnimInstanceProxy->GetLODLevel() <= Threshold;
}
