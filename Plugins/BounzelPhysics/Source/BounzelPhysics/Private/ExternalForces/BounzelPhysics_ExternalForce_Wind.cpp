/*
 * Moves bones by the scene's wind, read separately at each bone's place. PreApply fills
 * WindDirections and WindSpeeds, one entry per bone in the order of ModifyBones, and Apply looks
 * its entry up by Bone.Index. The two arrays must therefore be refilled before the bones are
 * pushed, and again whenever the bones change.
 */
#include "ExternalForces/BounzelPhysics_ExternalForce_Wind.h"

#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"
#include "BounzelPhysicsStats.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "ExternalForces/BounzelPhysicsExternalForceTerms.h"
#include "SceneInterface.h"

namespace BounzelPhysics::WindForce
{
	constexpr float MinSpeed = 1e-4f;
}

FBounzelPhysics_ExternalForce_Wind::FBounzelPhysics_ExternalForce_Wind()
{
	ExternalForceSpace = EExternalForceSpace::WorldSpace;
	bCanSelectForceSpace = false;
}

void FBounzelPhysics_ExternalForce_Wind::PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output)
{
	FBounzelPhysics_ExternalForce::PreApply(Node, Output);
	const USkeletalMeshComponent* SkelComp = Output.AnimInstanceProxy->GetSkelMeshComponent();
	World = SkelComp ? SkelComp->GetWorld() : nullptr;
	// Emptied before the scene is checked, so that without a scene Apply finds no valid index and
	// does not reuse the wind of an earlier step.
	WindDirections.Reset();
	WindSpeeds.Reset();
	const FSceneInterface* Scene = World ? World->Scene : nullptr;
	if (!Scene)
	{
		return;
	}

	const int32 NumBones = Node.ModifyBones.Num();
	WindDirections.Init(FVector::ZeroVector, NumBones);
	// A speed of -1 marks a bone the filters refused; it lies below MinSpeed, so Apply skips it
	// without testing the filters again.
	WindSpeeds.Init(-1.0f, NumBones);
	const float NoiseHalfAngle = FMath::DegreesToRadians(WindDirectionNoiseAngle);
	for (int32 Index = 0; Index < NumBones; ++Index)
	{
		const FBounzelPhysicsModifyBone& Bone = Node.ModifyBones[Index];
		if (!CanApply(Bone))
		{
			continue;
		}
		const FVector WorldLocation = Node.ConvertSimulationSpaceLocation(Output, Node.SimulationSpace,
			EBounzelPhysicsSimulationSpace::WorldSpace, Bone.PoseLocation);
		FVector Direction = FVector::ZeroVector;
		float Speed = 0.0f;
		float MinGust = 0.0f;
		float MaxGust = 0.0f;
		Scene->GetWindParameters(WorldLocation, Direction, Speed, MinGust, MaxGust);
		Direction = Node.ConvertSimulationSpaceVector(Output, EBounzelPhysicsSimulationSpace::WorldSpace,
			Node.SimulationSpace, Direction);
		if (WindDirectionNoiseAngle > 0.0f)
		{
			// VRandCone takes the half angle in radians: a noise angle of 10 lets the direction
			// stray up to 10 degrees to any side.
			Direction = FMath::VRandCone(Direction, NoiseHalfAngle);
		}
		WindDirections[Index] = Direction;
		WindSpeeds[Index] = Speed;
	}
}

void FBounzelPhysics_ExternalForce_Wind::Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
	FComponentSpacePoseContext& Output, FTransform BoneTransform)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ExternalForce_Wind_Apply);
	const int32 Index = Bone.Index;
	if (!WindSpeeds.IsValidIndex(Index) || WindSpeeds[Index] <= BounzelPhysics::WindForce::MinSpeed)
	{
		return;
	}
	const float Rate = BounzelPhysics::ExternalForce::RateByBoneLengthRate(ForceRateByBoneLengthRate, Bone);
	// A push per second: speed 2, rate 0.5 and random scale 10 give 10 units, which a step of 0.02
	// turns into a move of 0.2.
	const FVector Push = WindDirections[Index] * WindSpeeds[Index] * Rate * RandomizedForceScale;
	Bone.Location += Push * Node.GetStepDeltaTime();
	DebugForceMap.Add(Bone.BoneRef.BoneName, Push);
	AnimDrawDebug(Bone, Node, Output);
}
