#include "AnimNode_BounzelPhysics.h"

#include "BounzelPhysicsStats.h"
#include "BounzelPhysicsTolerances.h"
#include "CoreGlobals.h"
#include "ExternalForces/BounzelPhysics_CustomExternalForce.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "SceneInterface.h"

namespace BounzelPhysics::Verlet
{
	// Bridge dummies, and inter-bone dummies that only collide, are placed apart from the Verlet step.
	FORCEINLINE bool IsStepped(const FBounzelPhysicsModifyBone& Bone, bool bSkipInterBoneDummies)
	{
		return !(Bone.bSkipSimulate || Bone.bBridgeDummy || (Bone.bInterBoneDummy && bSkipInterBoneDummies));
	}
}

FORCEINLINE FVector FAnimNode_BounzelPhysics::GetStepVelocity(FBounzelPhysicsModifyBone& Bone,
	const FVerletStepTerms& Terms, const FSceneInterface* Scene, double Drag, FComponentSpacePoseContext& Output) const
{
	if (Terms.bWind && Scene)
	{
		return ComputeVerletStepVelocity(Bone,
			GetWindVelocity(Output, Scene, Bone) * static_cast<float>(GetEffectiveTargetFramerate()), Terms, Drag);
	}
	return ComputeVerletStepVelocity(Bone, Terms, Drag);
}

FORCEINLINE void FAnimNode_BounzelPhysics::Simulate(FBounzelPhysicsModifyBone& Bone, const FVerletStepTerms& StepTerms,
	const FSceneInterface* Scene, float Exponent, const USkeletalMeshComponent* SkelComp,
	FComponentSpacePoseContext& Output)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_Simulate);
	FVector Velocity = GetStepVelocity(Bone, StepTerms, Scene, GetStepShares(Bone.PhysicsSettings).Drag, Output);
	if (ExternalForces.IsEmpty())
	{
		FinishVerletStep(Bone, Velocity, StepTerms, Exponent, SkelComp, Output);
		return;
	}
	for (FInstancedStruct& Element : ExternalForces)
	{
		FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element);
		if (Force && Force->bIsEnabled)
		{
			Force->ApplyToVelocity(Bone, *this, Output, Velocity);
		}
	}
	// A force is handed the node: what the rest of the step reads is taken again after the forces ran.
	FinishVerletStep(Bone, Velocity, GetVerletStepTerms(), Exponent, SkelComp, Output);
}

FORCEINLINE void FAnimNode_BounzelPhysics::MoveByVerletStep(FBounzelPhysicsModifyBone& Bone, const FVector& Velocity,
	const FVerletStepTerms& Terms, const FStepShares& Shares, FComponentSpacePoseContext& Output)
{
	ApplyVerletStepPosition(Bone, Velocity, Terms);
	if (Terms.bBaseBoneSpace)
	{
		ApplyWorldMoveFollowBaseBone(Bone, Output);
		return;
	}
	ApplyWorldMoveFollowNonBaseBone(Bone, Terms, Shares);
}

// Inline where every bone of a step takes it; the rarer parts (wind, the base bone's space) are calls.
FORCEINLINE void FAnimNode_BounzelPhysics::StepWithoutForces(FBounzelPhysicsModifyBone& Bone, FStepSettings& Entry,
	const FVerletStepTerms& Terms, const FSceneInterface* Scene, float Exponent, const FVector& ParentLocation,
	const FVector& ParentPoseLocation, FComponentSpacePoseContext& Output)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_Simulate);
	// Without forces nothing changes the bone's settings during its step: they are read once, as the record keeps them.
	const FStepSettings& Taken = GetStepSettings(Entry, Bone.PhysicsSettings, Exponent);
	MoveByVerletStep(Bone, GetStepVelocity(Bone, Terms, Scene, Taken.Shares.Drag, Output), Terms, Taken.Shares, Output);
	// Without forces a bone's step needs neither its transform nor the forces' loops.
	PullTowardsPose(Bone, ParentLocation, ParentPoseLocation, Taken.Pull);
}

FORCEINLINE void FAnimNode_BounzelPhysics::FinishVerletStep(FBounzelPhysicsModifyBone& Bone, const FVector& Velocity,
	const FVerletStepTerms& Terms, float Exponent, const USkeletalMeshComponent* SkelComp,
	FComponentSpacePoseContext& Output)
{
	MoveByVerletStep(Bone, Velocity, Terms, GetStepShares(Bone.PhysicsSettings), Output);
	const FBounzelPhysicsModifyBone& Parent = ModifyBones.GetData()[Bone.ParentIndex];
	if (!CustomExternalForces.IsEmpty() || !ExternalForces.IsEmpty())
	{
		ApplyExternalForces(Bone, Parent, SkelComp, Output);
	}
	ApplyStiffnessPull(Bone, Parent, Exponent);
}

void FAnimNode_BounzelPhysics::Simulate(FBounzelPhysicsModifyBone& Bone, const FSceneInterface* Scene,
	const FTransform& ComponentTransform, float Exponent, const USkeletalMeshComponent* SkelComp,
	FComponentSpacePoseContext& Output)
{
	Simulate(Bone, GetVerletStepTerms(), Scene, Exponent, SkelComp, Output);
}

FORCEINLINE void FAnimNode_BounzelPhysics::SimulateBonesWithoutForces(const FVerletStepTerms& Terms,
	const FSceneInterface* Scene, float Exponent, const USkeletalMeshComponent* SkelComp,
	FComponentSpacePoseContext& Output)
{
	FBounzelPhysicsModifyBone* const Bones = ModifyBones.GetData();
	FStepSettings* const Entries = StepSettings.GetData();
	const int32 NumBones = ModifyBones.Num();
	// A chain without placed dummies has no record flagged as one: only the skip flag tells.
	if (!bAnyPlacedDummy)
	{
		// Where the record before stands after its step. A record whose parent it is pulls from here rather than from
		// memory, where it was stored just before: each bone's pull waits on its parent's.
		FVector Stepped = FVector::ZeroVector;
		for (int32 Index = 0; Index < NumBones; ++Index)
		{
			FBounzelPhysicsModifyBone& Bone = Bones[Index];
			if (Bone.bSkipSimulate)
			{
				Stepped = Bone.Location;
				continue;
			}
			// A simulated record always has a parent in the chain.
			const FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
			FVector ParentLocation;
			if (Bone.ParentIndex == Index - 1) [[likely]]
			{
				ParentLocation = Stepped;
			}
			else
			{
				ParentLocation = Parent.Location;
			}
			StepWithoutForces(Bone, Entries[Index], Terms, Scene, Exponent, ParentLocation, Parent.PoseLocation,
				Output);
			Stepped = Bone.Location;
		}
		return;
	}
	const bool bSkipInterBoneDummies = bBoneSubdivisionCollisionOnly;
	for (int32 Index = 0; Index < NumBones; ++Index)
	{
		FBounzelPhysicsModifyBone& Bone = Bones[Index];
		if (BounzelPhysics::Verlet::IsStepped(Bone, bSkipInterBoneDummies))
		{
			const FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
			StepWithoutForces(Bone, Entries[Index], Terms, Scene, Exponent, Parent.Location, Parent.PoseLocation,
				Output);
		}
	}
}

// Out of line: compiled on its own, the usual step's loop keeps the values it carries from bone to bone in registers.
FORCENOINLINE void FAnimNode_BounzelPhysics::SimulatePlainStep(const FVerletStepTerms& Terms,
	const FSceneInterface* Scene, float Exponent, const USkeletalMeshComponent* SkelComp,
	FComponentSpacePoseContext& Output)
{
	SimulateBonesWithoutForces(MakePlainStepTerms(Terms), Scene, Exponent, SkelComp, Output);
}

void FAnimNode_BounzelPhysics::SimulateBones(const FSceneInterface* Scene, float Exponent,
	const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output)
{
	// Taken once for the step; again for each bone once forces, which are handed the node, run between bones.
	FVerletStepTerms Terms = GetVerletStepTerms();
	// Only a force can bring or change forces: a step that starts without any has none throughout, and nothing changes
	// the terms between its bones.
	if (ExternalForces.IsEmpty() && CustomExternalForces.IsEmpty())
	{
		// One entry per record, which the step without forces reads by the record's place.
		TakeStepSettings(Exponent);
		if (IsPlainStep(Terms, Scene))
		{
			SimulatePlainStep(Terms, Scene, Exponent, SkelComp, Output);
			return;
		}
		SimulateBonesWithoutForces(Terms, Scene, Exponent, SkelComp, Output);
		return;
	}
	const bool bSkipInterBoneDummies = bBoneSubdivisionCollisionOnly;
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (!BounzelPhysics::Verlet::IsStepped(Bone, bSkipInterBoneDummies))
		{
			continue;
		}
		if (!ExternalForces.IsEmpty() || !CustomExternalForces.IsEmpty())
		{
			Terms = GetVerletStepTerms();
		}
		Simulate(Bone, Terms, Scene, Exponent, SkelComp, Output);
	}
}

void FAnimNode_BounzelPhysics::ApplyWorldMoveFollowBaseBone(FBounzelPhysicsModifyBone& Bone,
	FComponentSpacePoseContext& Output)
{
	if (TeleportType == ETeleportType::TeleportPhysics)
	{
		return;
	}
	const FBounzelPhysicsSettings& Settings = Bone.PhysicsSettings;
	const FVector Move = ConvertSimulationSpaceVector(Output, EBounzelPhysicsSimulationSpace::ComponentSpace,
		EBounzelPhysicsSimulationSpace::BaseBoneSpace, SkelCompMoveVector);
	Bone.Location += Move * (1.0f - Settings.WorldDampingLocation);
	const FVector Rotated = SimulationSpaceCache.ComponentSpace2SimSpace.TransformPosition(
		SkelCompMoveRotation.RotateVector(PrevBaseBoneSpace2ComponentSpace.TransformPosition(Bone.PrevLocation)));
	Bone.Location += (Rotated - Bone.PrevLocation) * (1.0f - Settings.WorldDampingRotation);
}

void FAnimNode_BounzelPhysics::ApplyExternalForces(FBounzelPhysicsModifyBone& Bone,
	const FBounzelPhysicsModifyBone& Parent, const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output)
{
	bool bResolvedBoneTransform = false;
	FTransform BoneTransform = FTransform::Identity;
	const auto GetBoneTransform = [&]() -> const FTransform&
	{
		if (!bResolvedBoneTransform)
		{
			BoneTransform = ResolveExternalForceBoneTransform(Output, Bone, Parent);
			bResolvedBoneTransform = true;
		}
		return BoneTransform;
	};
	for (UBounzelPhysics_CustomExternalForce* CustomForce : CustomExternalForces)
	{
		if (CustomForce && CustomForce->bIsEnabled)
		{
			const FTransform& CustomBoneTransform = GetBoneTransform();
			RaiseCustomExternalForceEvent(*CustomForce,
				GET_FUNCTION_NAME_CHECKED(UBounzelPhysics_CustomExternalForce, Apply),
				[&](FAnimNode_BounzelPhysics& Target, bool bOverridden)
			{
				if (bOverridden)
				{
					CustomForce->Apply(Target, Bone.Index, SkelComp, CustomBoneTransform);
					return;
				}
				CustomForce->Apply_Implementation(Target, Bone.Index, SkelComp, CustomBoneTransform);
			});
		}
	}
	for (FInstancedStruct& Element : ExternalForces)
	{
		FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element);
		if (Force && Force->bIsEnabled)
		{
			Force->Apply(Bone, *this, Output,
				Force->ExternalForceSpace == EExternalForceSpace::BoneSpace ? GetBoneTransform()
																			: FTransform::Identity);
		}
	}
}

FVector FAnimNode_BounzelPhysics::GetWindVelocity(FComponentSpacePoseContext& Output, const FSceneInterface* Scene,
	const FBounzelPhysicsModifyBone& Bone) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_GetWindVelocity);
	if (WindScale == 0.0f || !Scene)
	{
		return FVector::ZeroVector;
	}

	const FVector WorldLocation = ConvertSimulationSpaceLocation(Output, SimulationSpace,
		EBounzelPhysicsSimulationSpace::WorldSpace, Bone.PoseLocation);
	FVector Direction = FVector::ZeroVector;
	float Speed = 0.0f;
	float MinGust = 0.0f;
	float MaxGust = 0.0f;
	Scene->GetWindParameters(WorldLocation, Direction, Speed, MinGust, MaxGust);
	Direction =
		ConvertSimulationSpaceVector(Output, EBounzelPhysicsSimulationSpace::WorldSpace, SimulationSpace, Direction);

	// One draw per engine frame: every bone and substep of the frame share the gust and the direction noise.
	const uint64 Frame = GFrameCounter;
	if (Frame != WindRandomFrame)
	{
		WindRandomFrame = Frame;
		WindRandomScale = 2.0f * FMath::FRand();
		WindDirectionNoise = FQuat::Identity;
		if (WindDirectionNoiseAngle > 0.0f)
		{
			const float AngleDegrees = FMath::FRand() * WindDirectionNoiseAngle;
			const FVector Axis = FMath::VRand();
			WindDirectionNoise = FQuat(Axis, FMath::DegreesToRadians(static_cast<double>(AngleDegrees)));
		}
	}
	if (WindDirectionNoiseAngle > 0.0f)
	{
		Direction = WindDirectionNoise.RotateVector(Direction);
	}
	return Direction * Speed * WindScale * WindRandomScale;
}

FTransform FAnimNode_BounzelPhysics::ResolveExternalForceBoneTransform(FComponentSpacePoseContext& Output,
	const FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& ParentBone) const
{
	const FBounzelPhysicsModifyBone* Reference = &Bone;
	if (Bone.bDummy)
	{
		Reference = ModifyBones.IsValidIndex(Bone.InterBoneRealParentIndex)
			? &ModifyBones[Bone.InterBoneRealParentIndex]
			: &ParentBone;
	}
	const FCompactPoseBoneIndex CompactIndex =
		Reference->BoneRef.GetCompactPoseIndex(Output.Pose.GetPose().GetBoneContainer());
	if (CompactIndex.GetInt() < 0)
	{
		return FTransform::Identity;
	}
	return GetBoneTransformInSimSpace(Output, CompactIndex);
}
