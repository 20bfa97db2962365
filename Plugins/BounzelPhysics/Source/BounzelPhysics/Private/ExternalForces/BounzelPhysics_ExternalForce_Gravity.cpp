/*
 * Applies gravity as a change of velocity rather than as a direct move of the bone. Initialize
 * looks up the owning character, PreApply combines direction, character settings and random scale
 * into one Force, and ApplyToVelocity adds it over the step for each accepted bone. With no owning
 * character, the override direction or straight down is used.
 */
#include "ExternalForces/BounzelPhysics_ExternalForce_Gravity.h"

#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"
#include "BounzelPhysicsStats.h"
#include "Components/SkeletalMeshComponent.h"
#include "ExternalForces/BounzelPhysicsExternalForceTerms.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"

FBounzelPhysics_ExternalForce_Gravity::FBounzelPhysics_ExternalForce_Gravity()
{
	ExternalForceSpace = EExternalForceSpace::WorldSpace;
	bCanSelectForceSpace = false;
}

void FBounzelPhysics_ExternalForce_Gravity::Initialize(const FAnimationInitializeContext& Context)
{
	const USkeletalMeshComponent* SkelComp =
		Context.AnimInstanceProxy ? Context.AnimInstanceProxy->GetSkelMeshComponent() : nullptr;
	OwnerCharacter = SkelComp ? Cast<ACharacter>(SkelComp->GetOwner()) : nullptr;
}

void FBounzelPhysics_ExternalForce_Gravity::PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output)
{
	FBounzelPhysics_ExternalForce::PreApply(Node, Output);
	// The override counts as a direction only, since its length is normalized away; a zero
	// override stays zero and gives no pull.
	FVector Direction =
		bUseOverrideGravityDirection ? OverrideGravityDirection.GetSafeNormal() : FVector(0.0, 0.0, -1.0);
	if (OwnerCharacter)
	{
		if (bUseCharacterGravityDirection)
		{
			// Replaces the override direction too, so the character's direction wins when both are
			// switched on.
			Direction = OwnerCharacter->GetGravityDirection();
		}
		// The scale the character's gravity is multiplied by (1 by default), not its gravity along Z, which would
		// turn the force upwards and make it about a thousand times stronger.
		const UCharacterMovementComponent* Movement = OwnerCharacter->GetCharacterMovement();
		if (bUseCharacterGravityScale && Movement)
		{
			// Runs after the direction is chosen, so it scales whichever one won: straight down
			// with a scale of 2 becomes (0,0,-2).
			Direction *= Movement->GravityScale;
		}
	}
	Force = Node.ConvertSimulationSpaceVector(Output, EBounzelPhysicsSimulationSpace::WorldSpace, Node.SimulationSpace,
		Direction * RandomizedForceScale);
}

void FBounzelPhysics_ExternalForce_Gravity::ApplyToVelocity(FBounzelPhysicsModifyBone& Bone,
	FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output, FVector& InOutVelocity)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ExternalForce_Gravity_Apply);
	if (!CanApply(Bone))
	{
		return;
	}
	const float Rate = BounzelPhysics::ExternalForce::RateByBoneLengthRate(ForceRateByBoneLengthRate, Bone);
	InOutVelocity += Force * Rate * Node.GetStepDeltaTime();
	// Recorded without the step time, so the debug vector does not vary with the frame rate.
	DebugForceMap.Add(Bone.BoneRef.BoneName, Force * Rate);
	AnimDrawDebug(Bone, Node, Output);
}
