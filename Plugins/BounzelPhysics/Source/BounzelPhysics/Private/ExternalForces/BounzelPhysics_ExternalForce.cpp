/*
 * Holds what the force kinds have in common: the random scale, the bone filters and the red debug
 * arrow. PreApply has to run before the bones are pushed, because the pushes multiply by the scale
 * it draws. Each push records a vector under the bone's name in DebugForceMap, and both drawing
 * methods take the arrow's direction from there.
 */
#include "ExternalForces/BounzelPhysics_ExternalForce.h"

#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"
#include "BounzelPhysicsConsoleVariables.h"
#include "Math/RotationTranslationMatrix.h"
#include "SceneManagement.h"

// The cast is made only once the struct type is known to be this one or a child of it; an empty
// element or another type gives null. The pointer leads into Element's own memory and must not
// outlive the value held there.
FBounzelPhysics_ExternalForce* FBounzelPhysics_ExternalForce::FromInstancedStruct(FInstancedStruct& Element)
{
	const UScriptStruct* ForceStruct = Element.GetScriptStruct();
	if (!Element.GetMutableMemory() || !ForceStruct || !ForceStruct->IsChildOf(StaticStruct()))
	{
		return nullptr;
	}
	return reinterpret_cast<FBounzelPhysics_ExternalForce*>(Element.GetMutableMemory());
}

void FBounzelPhysics_ExternalForce::PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output)
{
	ComponentTransform = Output.AnimInstanceProxy->GetComponentTransform();
	// Drawn once and kept until the next PreApply, so the bones of a step share it: a range of 0.5
	// to 1.5 with a draw of 0.2 gives 0.7.
	RandomizedForceScale =
		RandomForceScaleRange.Min + FMath::FRand() * (RandomForceScaleRange.Max - RandomForceScaleRange.Min);
}

// An empty apply filter accepts any bone; a bone named in both filters is refused.
bool FBounzelPhysics_ExternalForce::CanApply(const FBounzelPhysicsModifyBone& Bone) const
{
	const FName BoneName = Bone.BoneRef.BoneName;
	const auto Names = [&BoneName](const FBoneReference& Reference) { return Reference.BoneName == BoneName; };
	if (!ApplyBoneFilter.IsEmpty() && !ApplyBoneFilter.ContainsByPredicate(Names))
	{
		return false;
	}
	return !IgnoreBoneFilter.ContainsByPredicate(Names);
}

bool FBounzelPhysics_ExternalForce::IsDebugEnabled(bool bIsEditMode) const
{
	if (!bIsEditMode && !CVarBounzelPhysicsDebug.GetValueOnAnyThread())
	{
		return false;
	}
	return bDrawDebug && bIsEnabled;
}

// Both arrows test the vector recorded for the bone rather than Force: the wind force records its push per bone and
// never sets Force, so a test of Force would keep its arrows from ever being drawn.
void FBounzelPhysics_ExternalForce::AnimDrawDebug(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
	const FComponentSpacePoseContext& Output)
{
	if (!IsDebugEnabled(false))
	{
		return;
	}
	const FVector* Applied = DebugForceMap.Find(Bone.BoneRef.BoneName);
	if (!Applied || Applied->IsZero())
	{
		return;
	}
	const FVector Start =
		Output.AnimInstanceProxy->GetComponentTransform().TransformPosition(Bone.Location) + DebugArrowOffset;
	const FVector End = Start + Applied->GetSafeNormal() * DebugArrowLength;
	Output.AnimInstanceProxy->AnimDrawDebugDirectionalArrow(Start, End, DebugArrowSize, FColor::Red, false, 0.0f, 2.0f,
		SDPG_World);
}

void FBounzelPhysics_ExternalForce::AnimDrawDebugForEditMode(const FBounzelPhysicsModifyBone& Bone,
	const FAnimNode_BounzelPhysics& Node, FPrimitiveDrawInterface* PDI)
{
	// A vector recorded earlier says nothing of the filters as they stand now, so they are tested
	// again.
	if (!PDI || !IsDebugEnabled(true) || !CanApply(Bone))
	{
		return;
	}
	const FVector* Applied = DebugForceMap.Find(Bone.BoneRef.BoneName);
	if (!Applied || Applied->IsNearlyZero(1e-4))
	{
		return;
	}
	const FMatrix ArrowToWorld =
		FRotationTranslationMatrix(Applied->GetSafeNormal().Rotation(), Bone.Location + DebugArrowOffset);
	DrawDirectionalArrow(PDI, ArrowToWorld, FLinearColor::Red, DebugArrowLength, DebugArrowSize, SDPG_Foreground, 1.0f);
}
