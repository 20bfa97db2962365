#include "AnimNode_BounzelPhysics.h"

#include "Animation/AnimInstanceProxy.h"
#include "BounzelPhysicsDeveloperSettings.h"
#include "BounzelPhysicsSameBits.h"
#include "BounzelPhysicsStats.h"
#include "BounzelPhysicsTolerances.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "ExternalForces/BounzelPhysics_CustomExternalForce.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "PhysicsEngine/PhysicsSettings.h"

#include <type_traits>
#include <utility>

namespace BounzelPhysics::Step
{
	// One settings curve over the chain: a curve without keys gives one rate everywhere, taken once.
	class FCurveRate
	{
	public:
		explicit FCurveRate(const FRuntimeFloatCurve& InCurve)
			: Curve(InCurve.GetRichCurveConst())
			, bConstant(Curve->GetNumKeys() == 0)
			, ConstantRate(bConstant ? Curve->Eval(0.0f, 1.0f) : 1.0f)
		{
		}

		float Clamped(float LengthRate, float Value, float Max) const
		{
			return FMath::Clamp((bConstant ? ConstantRate : Curve->Eval(LengthRate, 1.0f)) * Value, 0.0f, Max);
		}

	private:
		const FRichCurve* Curve;
		bool bConstant;
		float ConstantRate;
	};

	bool IsSameKey(const FRichCurveKey& A, const FRichCurveKey& B)
	{
		return A.InterpMode == B.InterpMode && A.TangentMode == B.TangentMode
			&& A.TangentWeightMode == B.TangentWeightMode && A.Time == B.Time && A.Value == B.Value
			&& A.ArriveTangent == B.ArriveTangent && A.ArriveTangentWeight == B.ArriveTangentWeight
			&& A.LeaveTangent == B.LeaveTangent && A.LeaveTangentWeight == B.LeaveTangentWeight;
	}

	// Everything Eval reads: the keys, the default and the extrapolations. Inlined: it runs for every settings curve at
	// every evaluation, and most curves have no keys.
	FORCEINLINE bool IsSameCurve(const FRichCurve& A, const FRichCurve& B)
	{
		const TArray<FRichCurveKey>& KeysA = A.GetConstRefOfKeys();
		const TArray<FRichCurveKey>& KeysB = B.GetConstRefOfKeys();
		if (A.DefaultValue != B.DefaultValue || A.PreInfinityExtrap != B.PreInfinityExtrap
			|| A.PostInfinityExtrap != B.PostInfinityExtrap || KeysA.Num() != KeysB.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < KeysA.Num(); ++Index)
		{
			if (!IsSameKey(KeysA[Index], KeysB[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// The six settings curves, in the order of FBounzelPhysicsSettings.
	constexpr FRuntimeFloatCurve FAnimNode_BounzelPhysics::* SettingsCurves[] =
		{&FAnimNode_BounzelPhysics::DampingCurveData, &FAnimNode_BounzelPhysics::StiffnessCurveData,
			&FAnimNode_BounzelPhysics::WorldDampingLocationCurveData,
			&FAnimNode_BounzelPhysics::WorldDampingRotationCurveData, &FAnimNode_BounzelPhysics::RadiusCurveData,
			&FAnimNode_BounzelPhysics::LimitAngleCurveData};

	/**
	 * True when two directions are so far apart (more than about 1e-5 radians) that their unit vectors cannot come out
	 * equal whatever the rounding; tiny, nearly parallel and opposite vectors are left to the exact comparison. Taken
	 * from the sizes and the dot product, whose rounding lies far below that margin, because the rotation between the
	 * two works them out as well.
	 */
	FORCEINLINE bool AreClearlyApart(const FVector& A, const FVector& B)
	{
		const double SquaredA = A.SizeSquared();
		const double SquaredB = B.SizeSquared();
		const double Dot = A | B;
		return SquaredA >= UE_SMALL_NUMBER && SquaredB >= UE_SMALL_NUMBER
			&& SquaredA * SquaredB - Dot * Dot > 1e-10 * SquaredA * SquaredB;
	}

	// A pose segment's offset and length, taken anew. A call, which works the offset out again: the length pass need not
	// keep it past its test.
	template <typename TSegment>
	FORCENOINLINE void TakePoseSegment(TSegment& Segment, const FVector& BonePose, const FVector& ParentPose)
	{
		Segment.Offset = BonePose - ParentPose;
		Segment.Length = static_cast<float>(Segment.Offset.Size());
	}

	// GetSafeNormal without its shortcut for a squared size of exactly 1, whose product with InvSqrt(1) = 1 gives the
	// same bits: one test less on the length pass's chain. A segment squeezed to nothing is rare: the usual direction
	// runs straight through.
	FORCEINLINE FVector GetSafeDirection(const FVector& Offset)
	{
		const double SquareSum = Offset.SizeSquared();
		if (SquareSum < UE_SMALL_NUMBER) [[unlikely]]
		{
			return FVector::ZeroVector;
		}
		return Offset * FMath::InvSqrt(SquareSum);
	}

	// A record's frame's pose given back once the substeps blended it: the location when they blended locations, the
	// rotation when they blended rotations.
	template <bool bLocation, bool bRotation>
	FORCEINLINE void RestoreFramePose(FBounzelPhysicsModifyBone& Bone)
	{
		if constexpr (bLocation)
		{
			Bone.PoseLocation = Bone.FramePoseLocation;
		}
		if constexpr (bRotation)
		{
			Bone.PoseRotation = Bone.FramePoseRotation;
		}
		Bone.PrevPoseLocation = Bone.FramePoseLocation;
		Bone.PrevPoseRotation = Bone.FramePoseRotation;
	}

	bool IsSameSettings(const FBounzelPhysicsSettings& A, const FBounzelPhysicsSettings& B)
	{
		return A.Damping == B.Damping && A.Stiffness == B.Stiffness && A.WorldDampingLocation == B.WorldDampingLocation
			&& A.WorldDampingRotation == B.WorldDampingRotation && A.Radius == B.Radius && A.LimitAngle == B.LimitAngle;
	}
}

bool FAnimNode_BounzelPhysics::AreBoneSettingsCurrent() const
{
	using namespace BounzelPhysics::Step;
	if (!bBoneSettingsDerived || !IsSameSettings(DerivedFromSettings, PhysicsSettings))
	{
		return false;
	}
	static_assert(UE_ARRAY_COUNT(SettingsCurves) == NumSettingsCurves);
	// Unrolled: each curve is reached by its own member, not through the table at run time.
	return [this]<std::size_t... Indices>(std::index_sequence<Indices...>)
	{ return (IsSameCurve(DerivedFromCurves[Indices], *(this->*SettingsCurves[Indices]).GetRichCurveConst()) && ...); }(
		std::make_index_sequence<NumSettingsCurves>());
}

void FAnimNode_BounzelPhysics::UpdatePhysicsSettingsOfModifyBones()
{
	using BounzelPhysics::Step::FCurveRate;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdatePhysicsSetting);
	const FCurveRate Damping(DampingCurveData);
	const FCurveRate Stiffness(StiffnessCurveData);
	const FCurveRate WorldDampingLocation(WorldDampingLocationCurveData);
	const FCurveRate WorldDampingRotation(WorldDampingRotationCurveData);
	const FCurveRate Radius(RadiusCurveData);
	const FCurveRate LimitAngle(LimitAngleCurveData);
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		const float Rate = Bone.LengthRateFromRoot;
		FBounzelPhysicsSettings& Settings = Bone.PhysicsSettings;
		Settings.Damping = Damping.Clamped(Rate, PhysicsSettings.Damping, 1.0f);
		Settings.Stiffness = Stiffness.Clamped(Rate, PhysicsSettings.Stiffness, 1.0f);
		Settings.WorldDampingLocation = WorldDampingLocation.Clamped(Rate, PhysicsSettings.WorldDampingLocation, 1.0f);
		Settings.WorldDampingRotation = WorldDampingRotation.Clamped(Rate, PhysicsSettings.WorldDampingRotation, 1.0f);
		Settings.Radius = Radius.Clamped(Rate, PhysicsSettings.Radius, TNumericLimits<float>::Max());
		Settings.LimitAngle = LimitAngle.Clamped(Rate, PhysicsSettings.LimitAngle, TNumericLimits<float>::Max());
	}

	DerivedFromSettings = PhysicsSettings;
	for (int32 Index = 0; Index < NumSettingsCurves; ++Index)
	{
		DerivedFromCurves[Index] = *(this->*BounzelPhysics::Step::SettingsCurves[Index]).GetRichCurveConst();
	}
	bBoneSettingsDerived = true;
}

void FAnimNode_BounzelPhysics::SimulateModifyBones(FComponentSpacePoseContext& Output,
	const FTransform& ComponentTransform)
{
	bWriteBacksCurrent = false;
	bFramePoseRestored = false;
	// Nothing is simulated, so none of this evaluation's component movement is consumed: it carries over to the next one.
	if (DeltaTime <= 0.0f)
	{
		SubstepMoveAlpha = 0.0f;
		return;
	}
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SimulateModifyBones);

	FrameDeltaTime = DeltaTime;
	const USkeletalMeshComponent* SkelComp =
		Output.AnimInstanceProxy ? Output.AnimInstanceProxy->GetSkelMeshComponent() : nullptr;

	// Forces are handed the node before the step: the frame's pose is taken after them, otherwise in the same walk.
	const bool bForcesBeforeStep = !CustomExternalForces.IsEmpty() || !ExternalForces.IsEmpty();
	const bool bTakenWithPose = bFramePoseTakenWithPose;
	bFramePoseTakenWithPose = false;
	if (!bTakenWithPose)
	{
		bAnyPlacedDummy = false;
		for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
		{
			Bone.bSkipSimulate = IsLeftByStep(Bone);
			bAnyPlacedDummy |= Bone.bInterBoneDummy || Bone.bBridgeDummy;
			if (!bForcesBeforeStep)
			{
				TakeFramePose(Bone, Bone.PoseLocation, Bone.PoseRotation, !bHasPrevPose);
			}
		}
	}

	const EBounzelPhysicsSimulationSpace GravitySpace = bUseWorldSpaceGravity
		? EBounzelPhysicsSimulationSpace::WorldSpace
		: EBounzelPhysicsSimulationSpace::ComponentSpace;
	// Converted with the evaluation's caches: again only when they or the gravity changed.
	if (!GravityConversion.bTaken || GravityConversion.CachesVersion != SimulationSpaceCachesVersion
		|| GravityConversion.From != GravitySpace || GravityConversion.To != SimulationSpace
		|| !BounzelPhysics::IsSameBits(GravityConversion.Gravity, Gravity))
	{
		GravityConversion.InSimSpace = ConvertSimulationSpaceVector(Output, GravitySpace, SimulationSpace, Gravity);
		GravityConversion.Gravity = Gravity;
		GravityConversion.From = GravitySpace;
		GravityConversion.To = SimulationSpace;
		GravityConversion.CachesVersion = SimulationSpaceCachesVersion;
		// A cache built aside for the conversion follows the pose, not the version.
		GravityConversion.bTaken = bWorldSpaceCacheValid && bSimulationSpaceCacheValid;
	}
	GravityInSimSpace = GravityConversion.InSimSpace;
	if (bUseDefaultGravityZProjectSetting)
	{
		GravityInSimSpace *= FMath::Abs(GetDefault<UPhysicsSettings>()->DefaultGravityZ);
	}

	SimpleExternalForceInSimSpace = FVector::ZeroVector;
	if (!SimpleExternalForce.IsNearlyZero(BounzelPhysics::NearlyZero))
	{
		SimpleExternalForceInSimSpace = bUseWorldSpaceSimpleExternalForce
			? ConvertSimulationSpaceVector(Output, EBounzelPhysicsSimulationSpace::WorldSpace, SimulationSpace,
				  SimpleExternalForce)
			: SimpleExternalForce;
	}

	for (UBounzelPhysics_CustomExternalForce* CustomForce : CustomExternalForces)
	{
		if (CustomForce)
		{
			RaiseCustomExternalForceEvent(*CustomForce,
				GET_FUNCTION_NAME_CHECKED(UBounzelPhysics_CustomExternalForce, PreApply),
				[&](FAnimNode_BounzelPhysics& Target, bool bOverridden)
			{
				if (bOverridden)
				{
					CustomForce->PreApply(Target, SkelComp);
					return;
				}
				CustomForce->PreApply_Implementation(Target, SkelComp);
			});
		}
	}
	for (FInstancedStruct& Element : ExternalForces)
	{
		if (FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element))
		{
			Force->PreApply(*this, Output);
		}
	}

	// The pose refresh took it along with the frame's pose.
	if (!bTakenWithPose)
	{
		TakeProjectSubstepping();
	}

	const UWorld* World = SkelComp ? SkelComp->GetWorld() : nullptr;
	const FSceneInterface* Scene = World ? World->Scene : nullptr;

	if (bForcesBeforeStep)
	{
		for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
		{
			TakeFramePose(Bone, Bone.PoseLocation, Bone.PoseRotation, !bHasPrevPose);
		}
	}
	bHasPrevPose = true;

	bool bRotationsBlended = false;
	if (bUseFixedSubsteppingCached)
	{
		bRotationsBlended = StepFixedSubsteps(Output, ComponentTransform, Scene, SkelComp);
		FirstSubstepAlphaTakenWithPose = std::numeric_limits<float>::quiet_NaN();
	}
	else
	{
		// Blended by the pose refresh for substeps that the project no longer takes.
		if (!FMath::IsNaN(FirstSubstepAlphaTakenWithPose))
		{
			FirstSubstepAlphaTakenWithPose = std::numeric_limits<float>::quiet_NaN();
			for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
			{
				Bone.PoseLocation = Bone.FramePoseLocation;
			}
		}
		bInSubstep = false;
		SimulateOnce(Output, ComponentTransform, Scene, SkelComp, false);
		DeltaTimeOld = DeltaTime;
		SubstepMoveAlpha = 1.0f;
	}

	// The substeps blended the pose on their way: the frame's pose is the records' again. A walk of its own for each
	// case, so that no record tests it.
	const auto Restore = [this](auto bLocations, auto bRotations)
	{
		for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
		{
			BounzelPhysics::Step::RestoreFramePose<decltype(bLocations)::value, decltype(bRotations)::value>(Bone);
		}
	};
	if (bRotationsBlended)
	{
		Restore(std::true_type(), std::true_type());
	}
	else if (bUseFixedSubsteppingCached)
	{
		if (!bFramePoseRestored)
		{
			Restore(std::true_type(), std::false_type());
		}
	}
	else
	{
		Restore(std::false_type(), std::false_type());
	}
}

// Out of line: a frame of the same length as the last, with the same carried time, takes the schedule it took.
FORCENOINLINE void FAnimNode_BounzelPhysics::TakeSubstepSchedule(int32 Framerate, int32 MaxSubsteps, float Budget) const
{
	const float Rate = static_cast<float>(Framerate);
	FSubstepSchedule& Schedule = SubstepScheduleTaken.Schedule;
	Schedule.FixedDt = 1.0f / Rate;
	Schedule.Budget = Budget;
	const float Capped = FMath::Min(static_cast<float>(MaxSubsteps) * Schedule.FixedDt, Budget);
	Schedule.Steps = FMath::FloorToInt(Capped * Rate);
	const float Stepped = static_cast<float>(Schedule.Steps) * Schedule.FixedDt;
	Schedule.Carried = Capped - Stepped;
	Schedule.MoveAlpha = FMath::Clamp((Budget - Capped + Stepped) / Budget, 0.0f, 1.0f);
	Schedule.MoveFraction = Schedule.FixedDt / Budget;
	Schedule.FirstAlpha =
		Schedule.Steps > 0 ? 1.0f / static_cast<float>(Schedule.Steps) : std::numeric_limits<float>::quiet_NaN();
	SubstepScheduleTaken.Framerate = Framerate;
	SubstepScheduleTaken.MaxSubsteps = MaxSubsteps;
}

// Inline: both the pose refresh and the step ask for it at every evaluation.
FORCEINLINE const FAnimNode_BounzelPhysics::FSubstepSchedule& FAnimNode_BounzelPhysics::
	GetSubstepSchedule(float FrameTime, int32 MaxSubsteps) const
{
	const int32 Framerate = GetEffectiveTargetFramerate();
	const float Budget = FMath::Max(SubstepAccumulator + FrameTime, BounzelPhysics::MinStepTime);
	if (SubstepScheduleTaken.Framerate != Framerate || SubstepScheduleTaken.MaxSubsteps != MaxSubsteps
		|| !BounzelPhysics::IsSameBits(SubstepScheduleTaken.Schedule.Budget, Budget))
	{
		TakeSubstepSchedule(Framerate, MaxSubsteps, Budget);
	}
	return SubstepScheduleTaken.Schedule;
}

void FAnimNode_BounzelPhysics::TakeProjectSubstepping()
{
	const UBounzelPhysicsDeveloperSettings* ProjectSettings = GetDefault<UBounzelPhysicsDeveloperSettings>();
	bUseFixedSubsteppingCached = ProjectSettings->bUseFixedSubstepping;
	MaxSubstepsCached = FMath::Max(ProjectSettings->MaxSubsteps, 1);
}

float FAnimNode_BounzelPhysics::GetFirstSubstepAlpha() const
{
	return bUseFixedSubsteppingCached ? GetSubstepSchedule(DeltaTime, MaxSubstepsCached).FirstAlpha
									  : std::numeric_limits<float>::quiet_NaN();
}

// Out of line: a component that keeps turning alike takes none of its registers.
FORCENOINLINE void FAnimNode_BounzelPhysics::TakeSubstepTurn(const FQuat& MoveRotation, float MoveFraction)
{
	SubstepTurnTaken = {MoveRotation, MoveFraction,
		FQuat::Slerp(FQuat::Identity, MoveRotation, MoveFraction).GetNormalized(), true};
}

bool FAnimNode_BounzelPhysics::StepFixedSubsteps(FComponentSpacePoseContext& Output,
	const FTransform& ComponentTransform, const FSceneInterface* Scene, const USkeletalMeshComponent* SkelComp)
{
	const FSubstepSchedule Schedule = GetSubstepSchedule(FrameDeltaTime, MaxSubstepsCached);
	const float FixedDt = Schedule.FixedDt;
	const int32 Steps = Schedule.Steps;
	SubstepAccumulator = Schedule.Carried;
	SubstepMoveAlpha = Schedule.MoveAlpha;

	const FVector SavedMoveVector = SkelCompMoveVector;
	const FQuat SavedMoveRotation = SkelCompMoveRotation;
	bInSubstep = true;
	SubstepDeltaTime = FixedDt;
	DeltaTimeOld = FixedDt;
	const float MoveFraction = Schedule.MoveFraction;
	// Every substep takes the same share of the turn, and a component that keeps turning alike gives it again.
	if (!SubstepTurnTaken.bTaken || !BounzelPhysics::IsSameBits(SubstepTurnTaken.MoveRotation, SavedMoveRotation)
		|| !BounzelPhysics::IsSameBits(SubstepTurnTaken.MoveFraction, MoveFraction))
	{
		TakeSubstepTurn(SavedMoveRotation, MoveFraction);
	}
	// Forces are handed the records, so they see every blended rotation; otherwise a step blends only the rotations
	// it reads (GetStepPoseRotation).
	bStepPoseRotationsBlended = !ExternalForces.IsEmpty() || !CustomExternalForces.IsEmpty();

	// A walk of its own with rotations and one without, so that no record tests which.
	const auto BlendPose = [this](float Alpha, auto bRotations)
	{
		for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
		{
			Bone.PoseLocation = FMath::Lerp(Bone.PrevPoseLocation, Bone.FramePoseLocation, static_cast<double>(Alpha));
			if constexpr (decltype(bRotations)::value)
			{
				Bone.PoseRotation = FQuat::Slerp(Bone.PrevPoseRotation, Bone.FramePoseRotation, Alpha);
			}
		}
	};
	// The pose refresh blended the locations for a first substep at this alpha: from the same poses, to the same bits.
	const bool bFirstBlendTaken =
		!bStepPoseRotationsBlended && BounzelPhysics::IsSameBits(FirstSubstepAlphaTakenWithPose, Schedule.FirstAlpha);
	for (int32 Step = 1; Step <= Steps; ++Step)
	{
		// The last substep's Steps / Steps is exactly 1.
		const float Alpha = Step == Steps ? 1.0f : static_cast<float>(Step) / static_cast<float>(Steps);
		StepPoseAlpha = Alpha;
		if (bStepPoseRotationsBlended)
		{
			BlendPose(Alpha, std::true_type());
		}
		else if (Step > 1 || !bFirstBlendTaken)
		{
			BlendPose(Alpha, std::false_type());
		}
		SkelCompMoveVector = SavedMoveVector * MoveFraction;
		SkelCompMoveRotation = SubstepTurnTaken.SubstepRotation;
		// The last substep leaves the chain as the output takes it, and the pose is the frame's again afterwards.
		SimulateOnce(Output, ComponentTransform, Scene, SkelComp, Step == Steps);
	}

	bInSubstep = false;
	const bool bRotationsBlended = bStepPoseRotationsBlended;
	bStepPoseRotationsBlended = true;
	SkelCompMoveVector = SavedMoveVector;
	SkelCompMoveRotation = SavedMoveRotation;
	return bRotationsBlended;
}

FQuat FAnimNode_BounzelPhysics::GetStepPoseRotation(const FBounzelPhysicsModifyBone& Bone) const
{
	return bStepPoseRotationsBlended ? Bone.PoseRotation
									 : FQuat::Slerp(Bone.PrevPoseRotation, Bone.FramePoseRotation, StepPoseAlpha);
}

void FAnimNode_BounzelPhysics::SimulateOnce(FComponentSpacePoseContext& Output, const FTransform& ComponentTransform,
	const FSceneInterface* Scene, const USkeletalMeshComponent* SkelComp, bool bRecordWriteBacks)
{
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (Bone.ParentIndex < 0 && !Bone.bBridgeDummy && (Bone.BoneRef.BoneIndex != INDEX_NONE || Bone.bDummy))
		{
			Bone.PrevLocation = Bone.Location;
			Bone.Location = Bone.PoseLocation;
		}
	}

	const float Exponent = static_cast<float>(GetEffectiveTargetFramerate()) * GetStepDeltaTime();
	SimulateBones(Scene, Exponent, SkelComp, Output);

	if (bAnyPlacedDummy)
	{
		if (bBoneSubdivisionCollisionOnly)
		{
			PlaceInterBoneDummies();
		}
		PlaceBridgeDummies();
	}
	// Only a force has a PostApply to run or a one-shot to drop.
	if (!ExternalForces.IsEmpty())
	{
		PostApplyExternalForces(Output);
	}
	RunBoneConstraintPasses(BoneConstraintIterationCountBeforeCollision);
	AdjustByCollision(Output, SkelComp);
	ApplyBridgeFeedback();
	RunBoneConstraintPasses(BoneConstraintIterationCountAfterCollision);
	AdjustByLimitsAndLength(bRecordWriteBacks);
}

void FAnimNode_BounzelPhysics::PlaceInterBoneDummies()
{
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (!Bone.bInterBoneDummy)
		{
			continue;
		}
		if (!ensureMsgf(ModifyBones.IsValidIndex(Bone.InterBoneRealParentIndex)
					&& ModifyBones.IsValidIndex(Bone.InterBoneRealChildIndex),
				TEXT("BounzelPhysics: invalid inter-bone dummy endpoint index.")))
		{
			continue;
		}
		Bone.PrevLocation = Bone.Location;
		Bone.Location = FMath::Lerp(ModifyBones[Bone.InterBoneRealParentIndex].Location,
			ModifyBones[Bone.InterBoneRealChildIndex].Location, static_cast<double>(Bone.InterBoneAlpha));
	}
}

void FAnimNode_BounzelPhysics::PlaceBridgeDummies()
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_BridgeDummy);
	const auto IsOutsideLod = [](const FBounzelPhysicsModifyBone& End)
	{ return !End.bDummy && End.BoneRef.BoneIndex != INDEX_NONE && End.BoneRef.CachedCompactPoseIndex.GetInt() < 0; };
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (!Bone.bBridgeDummy)
		{
			continue;
		}
		if (!ensureMsgf(ModifyBones.IsValidIndex(Bone.InterBoneRealParentIndex)
					&& ModifyBones.IsValidIndex(Bone.InterBoneRealChildIndex),
				TEXT("BounzelPhysics: invalid bridge dummy endpoint index.")))
		{
			continue;
		}
		const FBounzelPhysicsModifyBone& EndA = ModifyBones[Bone.InterBoneRealParentIndex];
		const FBounzelPhysicsModifyBone& EndB = ModifyBones[Bone.InterBoneRealChildIndex];
		if (IsOutsideLod(EndA) || IsOutsideLod(EndB))
		{
			Bone.bSkipSimulate = true;
			continue;
		}
		Bone.PrevLocation = Bone.Location;
		Bone.Location = Bone.PoseLocation =
			FMath::Lerp(EndA.Location, EndB.Location, static_cast<double>(Bone.InterBoneAlpha));
	}
}

void FAnimNode_BounzelPhysics::PostApplyExternalForces(FComponentSpacePoseContext& Output)
{
	// A one-shot force lives for one step. It is removed only after every force's PostApply has returned, never from
	// inside its own, so no force runs on freed memory and none is skipped.
	bool bAnyOneShot = false;
	for (FInstancedStruct& Element : ExternalForces)
	{
		if (FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element))
		{
			Force->PostApply(*this, Output);
			bAnyOneShot |= Force->bIsOneShot;
		}
	}
	if (bAnyOneShot)
	{
		ExternalForces.RemoveAll([](FInstancedStruct& Element)
		{
			const FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element);
			return Force && Force->bIsOneShot;
		});
	}
}

void FAnimNode_BounzelPhysics::RunBoneConstraintPasses(int32 Iterations)
{
	// Without constraints a pass moves nothing.
	if (Iterations <= 0 || MergedBoneConstraints.IsEmpty())
	{
		return;
	}
	for (FModifyBoneConstraint& Constraint : MergedBoneConstraints)
	{
		Constraint.Lambda = 0.0f;
	}
	for (int32 Pass = 0; Pass < Iterations; ++Pass)
	{
		AdjustByBoneConstraints();
	}
}

// Every kind of limit the step pushes bones out of, with the shared ones when they are used: the counts are or-ed, one
// test for all.
FORCEINLINE bool FAnimNode_BounzelPhysics::HasStepCollisionLimits(bool bUseShared) const
{
	const int32 Own = SphericalLimits.Num() | SphericalLimitsData.Num() | CapsuleLimits.Num() | CapsuleLimitsData.Num()
		| BoxLimits.Num() | BoxLimitsData.Num() | PlanarLimits.Num() | PlanarLimitsData.Num();
	const int32 Shared =
		SharedSphericalLimits.Num() | SharedCapsuleLimits.Num() | SharedBoxLimits.Num() | SharedPlanarLimits.Num();
	return (Own | (bUseShared ? Shared : 0)) != 0;
}

void FAnimNode_BounzelPhysics::AdjustByCollision(FComponentSpacePoseContext& Output,
	const USkeletalMeshComponent* SkelComp)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_AdjustByCollision);
	const bool bUseShared = bUseSharedCollision && !bSharedCollisionSource;
	// A chain without limits, the most common, has nothing to gather and leaves its bones where they are.
	if (!bAllowWorldCollision && !HasStepCollisionLimits(bUseShared))
	{
		ClearStepCollision();
		SET_DWORD_STAT(STAT_BounzelPhysics_NumWorldCollisionChecks, 0);
		return;
	}
	PushOutOfLimits(Output, SkelComp, bUseShared);
}

// Out of line: a step of a chain without limits takes none of its registers.
FORCENOINLINE void FAnimNode_BounzelPhysics::PushOutOfLimits(FComponentSpacePoseContext& Output,
	const USkeletalMeshComponent* SkelComp, bool bUseShared)
{
	PrepareStepCollision(bUseShared);
	const bool bOwnBoxes = !BoxLimits.IsEmpty() || !BoxLimitsData.IsEmpty();
	const bool bOwnPlanes = !PlanarLimits.IsEmpty() || !PlanarLimitsData.IsEmpty();
	const bool bSharedBoxesOrPlanes = bUseShared && (!SharedBoxLimits.IsEmpty() || !SharedPlanarLimits.IsEmpty());
	// A chain without limits leaves its bones where they are.
	if (StepSpheres.IsEmpty() && StepCapsules.IsEmpty() && !bOwnBoxes && !bOwnPlanes && !bSharedBoxesOrPlanes
		&& !bAllowWorldCollision)
	{
		SET_DWORD_STAT(STAT_BounzelPhysics_NumWorldCollisionChecks, 0);
		return;
	}
	// Each bone is pushed by its own location alone, so the bones may take the spheres and capsules first, all together.
	AdjustBonesByOwnStepSpheresAndCapsules();
	if (!bOwnBoxes && !bOwnPlanes && !bUseShared && !bAllowWorldCollision)
	{
		SET_DWORD_STAT(STAT_BounzelPhysics_NumWorldCollisionChecks, 0);
		return;
	}
	int32 WorldCollisionChecks = 0;
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (Bone.bSkipSimulate)
		{
			continue;
		}
		if (bOwnBoxes)
		{
			AdjustByBoxCollision(Bone, BoxLimits);
			AdjustByBoxCollision(Bone, BoxLimitsData);
		}
		if (bOwnPlanes)
		{
			AdjustByPlanerCollision(Bone, PlanarLimits);
			AdjustByPlanerCollision(Bone, PlanarLimitsData);
		}
		if (bUseShared)
		{
			AdjustByStepSpheresAndCapsules(Bone, true);
			AdjustByBoxCollision(Bone, SharedBoxLimits);
			AdjustByPlanerCollision(Bone, SharedPlanarLimits);
		}
		if (bAllowWorldCollision)
		{
			AdjustByWorldCollision(Output, Bone, SkelComp);
			++WorldCollisionChecks;
		}
	}
	SET_DWORD_STAT(STAT_BounzelPhysics_NumWorldCollisionChecks, WorldCollisionChecks);
}

void FAnimNode_BounzelPhysics::ApplyBridgeFeedback()
{
	if (BoneConstraintSubdivisionCount <= 0 || BoneConstraintSubdivisionFeedbackScale <= 0.0f)
	{
		return;
	}
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_BridgeDummy);
	// Reset keeps the allocation from one step to the next; SetNumZeroed then zeroes every entry.
	BridgeFeedbackDeltas.Reset();
	BridgeFeedbackDeltas.SetNumZeroed(ModifyBones.Num());
	BridgeFeedbackWeights.Reset();
	BridgeFeedbackWeights.SetNumZeroed(ModifyBones.Num());
	for (const FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (!Bone.bBridgeDummy || Bone.bSkipSimulate || !ModifyBones.IsValidIndex(Bone.InterBoneRealParentIndex)
			|| !ModifyBones.IsValidIndex(Bone.InterBoneRealChildIndex))
		{
			continue;
		}
		const FVector Displacement = Bone.Location - Bone.PoseLocation;
		if (Displacement.IsNearlyZero(BounzelPhysics::NearlyZero))
		{
			continue;
		}
		const float Weight = Bone.InterBoneAlpha;
		BridgeFeedbackDeltas[Bone.InterBoneRealParentIndex] += Displacement * (1.0f - Weight);
		BridgeFeedbackWeights[Bone.InterBoneRealParentIndex] += 1.0f - Weight;
		BridgeFeedbackDeltas[Bone.InterBoneRealChildIndex] += Displacement * Weight;
		BridgeFeedbackWeights[Bone.InterBoneRealChildIndex] += Weight;
	}
	for (int32 Index = 0; Index < ModifyBones.Num(); ++Index)
	{
		if (BridgeFeedbackWeights[Index] > 0.0f)
		{
			ModifyBones[Index].Location += BridgeFeedbackDeltas[Index] / FMath::Max(BridgeFeedbackWeights[Index], 1.0f)
				* BoneConstraintSubdivisionFeedbackScale;
		}
	}
}

void FAnimNode_BounzelPhysics::AdjustByLimitsAndLength(bool bRecordWriteBacks)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_AdjustByLimitsAndLength);
	const bool bPlanar = PlanarConstraint != EPlanarConstraint::None;
	if (PoseSegmentLengths.Num() != ModifyBones.Num())
	{
		PoseSegmentLengths.Init(FPoseSegmentLength(), ModifyBones.Num());
	}
	if (bRecordWriteBacks && WriteBacks.Num() != ModifyBones.Num())
	{
		WriteBacks.SetNum(ModifyBones.Num());
	}
	// Through the raw data: every index below is a record's own or its parent's, and this pass is the chain's
	// longest run of dependent arithmetic.
	FBounzelPhysicsModifyBone* const Bones = ModifyBones.GetData();
	FWriteBack* const Records = WriteBacks.GetData();
	FPoseSegmentLength* const Segments = PoseSegmentLengths.GetData();
	const auto RecordWriteBack = [this, Bones, Records](int32 Index)
	{
		const FBounzelPhysicsModifyBone& Bone = Bones[Index];
		const FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
		// Returned straight into its record rather than into a temporary that is then copied.
		new (&Records[Index]) FWriteBack(
			GetWriteBack(Bone, Parent, Bone.FramePoseLocation, Parent.FramePoseLocation, Parent.FramePoseRotation));
	};
	// A record's parent listed before it has its final place once the record has; a parent listed after it, only at
	// the end of the pass.
	const auto HasParentBefore = [Bones](int32 Index)
	{
		const int32 ParentIndex = Bones[Index].ParentIndex;
		return ParentIndex >= 0 && ParentIndex < Index;
	};
	// The usual step records the write-backs of a chain without planar constraint or placed dummies.
	const bool bUsualWalk = bRecordWriteBacks && !bPlanar && !bAnyPlacedDummy;
	// The last fixed substep of a usual chain, without blended rotations, gives the records their frame's pose back as it
	// walks them rather than in a walk of its own after the step. A record's blended pose is read by its own turn and
	// its children's, so it is given back once the walk is past them.
	const bool bRestoreInWalk = bUsualWalk && bInSubstep && !bStepPoseRotationsBlended;
	// Records whose pose a later turn still reads, given back after the walk.
	bool bRestoreLeft = false;
	// Without children, or with its one child right after it, a record's pose is read by no turn after the next.
	const auto IsRestoredInWalk = [Bones](int32 Index)
	{
		const int32 NumChildren = Bones[Index].ChildIndices.Num();
		return NumChildren == 0 || (NumChildren == 1 && Bones[Index + 1].ParentIndex == Index);
	};
	bool bParentAfterChild = false;
	// The previous record's parent is listed before it: told while that record was at hand.
	bool bPrevParentBefore = false;
	const int32 NumBones = ModifyBones.Num();
	// A walk of its own for the usual step, which tests none of its conditions per record.
	const auto Walk = [&](auto bUsual)
	{
		constexpr bool bUsualChain = decltype(bUsual)::value;
		for (int32 Index = 0; Index < NumBones; ++Index)
		{
			FBounzelPhysicsModifyBone& Bone = Bones[Index];
			if (!Bone.bSkipSimulate && (bUsualChain || !Bone.bBridgeDummy))
			{
				const FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
				if (Bone.PhysicsSettings.LimitAngle != 0.0f)
				{
					AdjustByAngleLimit(Bone, Parent);
				}
				if (!bUsualChain && bPlanar)
				{
					AdjustByPlanarConstraint(Bone, Parent);
				}
				// The pose's segment keeps its length from step to step unless the animation moves it.
				FPoseSegmentLength& Segment = Segments[Index];
				if (Segment.Offset != Bone.PoseLocation - Parent.PoseLocation)
				{
					BounzelPhysics::Step::TakePoseSegment(Segment, Bone.PoseLocation, Parent.PoseLocation);
				}
				Bone.Location = Parent.Location
					+ BounzelPhysics::Step::GetSafeDirection(Bone.Location - Parent.Location) * Segment.Length;
			}
			if (!bUsualChain && !bRecordWriteBacks)
			{
				continue;
			}
			bParentAfterChild |= Bone.ParentIndex > Index;
			// The previous record's write-back, taken after this record's length: the length's square root, on which the
			// rest of the chain waits, goes first to the divider they share.
			if (bPrevParentBefore)
			{
				RecordWriteBack(Index - 1);
			}
			bPrevParentBefore = HasParentBefore(Index);
			if constexpr (bUsualChain)
			{
				if (bRestoreInWalk && Index > 0)
				{
					if (IsRestoredInWalk(Index - 1))
					{
						BounzelPhysics::Step::RestoreFramePose<true, false>(Bones[Index - 1]);
					}
					else
					{
						bRestoreLeft = true;
					}
				}
			}
		}
	};
	if (bUsualWalk)
	{
		Walk(std::true_type());
	}
	else
	{
		Walk(std::false_type());
	}
	if (bRestoreInWalk && NumBones > 0)
	{
		BounzelPhysics::Step::RestoreFramePose<true, false>(Bones[NumBones - 1]);
		for (int32 Index = 0; bRestoreLeft && Index < NumBones - 1; ++Index)
		{
			if (!IsRestoredInWalk(Index))
			{
				BounzelPhysics::Step::RestoreFramePose<true, false>(Bones[Index]);
			}
		}
		bFramePoseRestored = true;
	}
	if (!bRecordWriteBacks)
	{
		return;
	}
	if (bPrevParentBefore)
	{
		RecordWriteBack(NumBones - 1);
	}
	for (int32 Index = 0; bParentAfterChild && Index < NumBones; ++Index)
	{
		if (Bones[Index].ParentIndex > Index)
		{
			RecordWriteBack(Index);
		}
	}
	bWriteBacksCurrent = true;
}

FAnimNode_BounzelPhysics::FWriteBack FAnimNode_BounzelPhysics::GetWriteBack(const FBounzelPhysicsModifyBone& Bone,
	const FBounzelPhysicsModifyBone& Parent, const FVector& BonePoseLocation, const FVector& ParentPoseLocation,
	const FQuat& ParentPoseRotation) const
{
	if (Parent.ChildIndices.Num() > 1 || Parent.BoneRef.BoneIndex == INDEX_NONE)
	{
		return {FQuat::Identity, EWriteBack::PlaceOnly};
	}
	const FVector PoseVector = BonePoseLocation - ParentPoseLocation;
	const FVector SimulatedVector = Bone.Location - Parent.Location;
	// Exactly equal directions: the bone did not swing, and keeps its whole pose.
	if (!BounzelPhysics::Step::AreClearlyApart(PoseVector, SimulatedVector)
		&& PoseVector.GetSafeNormal() == SimulatedVector.GetSafeNormal())
	{
		return {FQuat::Identity, EWriteBack::KeepPose};
	}
	return {FQuat::FindBetweenVectors(PoseVector, SimulatedVector) * ParentPoseRotation, EWriteBack::Swing};
}

void FAnimNode_BounzelPhysics::WarmUp(FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer,
	FTransform& ComponentTransform)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_WarmUp);
	const float SavedDeltaTime = DeltaTime;
	const float SavedAccumulator = SubstepAccumulator;
	const bool bFixedSubstepping = GetDefault<UBounzelPhysicsDeveloperSettings>()->bUseFixedSubstepping;
	if (bFixedSubstepping)
	{
		DeltaTime = 1.0f / static_cast<float>(GetEffectiveTargetFramerate());
		SubstepAccumulator = 0.0f;
	}

	// The idle steps settle the chain where it stands: the component's move of this evaluation is simulated once, by the
	// evaluation's own step after the warm-up, not once more per warm-up frame.
	const FVector SavedMoveVector = SkelCompMoveVector;
	const FQuat SavedMoveRotation = SkelCompMoveRotation;
	SkelCompMoveVector = FVector::ZeroVector;
	SkelCompMoveRotation = FQuat::Identity;
	for (int32 Frame = 0; Frame < WarmUpFrames; ++Frame)
	{
		SimulateModifyBones(Output, ComponentTransform);
	}
	SkelCompMoveVector = SavedMoveVector;
	SkelCompMoveRotation = SavedMoveRotation;

	if (bFixedSubstepping)
	{
		DeltaTime = SavedDeltaTime;
		SubstepAccumulator = SavedAccumulator;
	}
}

void FAnimNode_BounzelPhysics::ApplySimulateResult(FComponentSpacePoseContext& Output,
	const FBoneContainer& BoneContainer, TArray<FBoneTransform>& OutBoneTransforms)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ApplySimulateResult);
	constexpr EBounzelPhysicsSimulationSpace ComponentSpace = EBounzelPhysicsSimulationSpace::ComponentSpace;
	// Simulated in component space, the records' values are the output's as they stand.
	const bool bConvert = SimulationSpace != ComponentSpace;

	// Through the raw data: a record's parent is a record of the chain, and each record has its entry.
	const int32 NumBones = ModifyBones.Num();
	const int32 FirstEntry = OutBoneTransforms.AddUninitialized(NumBones);
	FBounzelPhysicsModifyBone* const Bones = ModifyBones.GetData();
	FBoneTransform* const Entries = OutBoneTransforms.GetData() + FirstEntry;
	// Each entry's every field is set in place: the pose is copied once, not built aside and copied in.
	const auto SetPose = [&](int32 Index)
	{
		const FBounzelPhysicsModifyBone& Bone = Bones[Index];
		FBoneTransform& Entry = Entries[Index];
		Entry.BoneIndex = Bone.BoneRef.GetCompactPoseIndex(BoneContainer);
		Entry.Transform.SetRotation(Bone.PoseRotation);
		Entry.Transform.SetTranslation(Bone.PoseLocation);
		Entry.Transform.SetScale3D(Bone.PoseScale);
		if (bConvert)
		{
			Entry.Transform = ConvertSimulationSpaceTransform(Output, SimulationSpace, ComponentSpace, Entry.Transform);
		}
	};
	// A bone of the skeleton that did not keep its pose is written where the step left it.
	const auto TakesSimulatedPlace = [](const FBounzelPhysicsModifyBone& Bone, const FWriteBack& WriteBack)
	{ return WriteBack.Kind != EWriteBack::KeepPose && Bone.BoneRef.BoneIndex != INDEX_NONE && !Bone.bDummy; };
	const auto ApplyWriteBack = [&](int32 Index, FBounzelPhysicsModifyBone& Parent, const FWriteBack& WriteBack)
	{
		const FBounzelPhysicsModifyBone& Bone = Bones[Index];
		if (WriteBack.Kind == EWriteBack::Swing)
		{
			Parent.PrevRotation = WriteBack.ParentRotation;
			Entries[Bone.ParentIndex].Transform.SetRotation(bConvert
					? ConvertSimulationSpaceRotation(Output, SimulationSpace, ComponentSpace, WriteBack.ParentRotation)
					: WriteBack.ParentRotation);
		}
		if (TakesSimulatedPlace(Bone, WriteBack))
		{
			Entries[Index].Transform.SetTranslation(bConvert
					? ConvertSimulationSpaceLocation(Output, SimulationSpace, ComponentSpace, Bone.Location)
					: Bone.Location);
		}
	};
	const auto Apply = [&](int32 Index)
	{
		const FBounzelPhysicsModifyBone& Bone = Bones[Index];
		FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
		// The recorded write-back is read where it lies rather than copied out first.
		if (bWriteBacksCurrent)
		{
			ApplyWriteBack(Index, Parent, WriteBacks.GetData()[Index]);
			return;
		}
		ApplyWriteBack(Index, Parent,
			GetWriteBack(Bone, Parent, Bone.PoseLocation, Parent.PoseLocation, Parent.PoseRotation));
	};
	// In component space a chain listed parents first has each entry written once with its final translation, and a
	// turned parent's entry, set by then, takes its new rotation over the pose's. A parent listed after its child would
	// set its pose over the turn: from there on, the poses are all set first and the write-backs applied after, in
	// the same order, as they are when converted.
	int32 Walked = 0;
	// The entries' bone indices rise from 0 or more: they are valid, sorted and unique as they stand.
	bool bRising = FirstEntry == 0;
	// A walk of its own for recorded write-backs and one for write-backs worked out here, so that no record tests which.
	const auto Walk = [&](auto bRecorded)
	{
		// Taken once: the writes to the entries and records below could reach the array's data pointer, as far as the
		// compiler knows.
		const FWriteBack* const Records = WriteBacks.GetData();
		int32 LastBoneIndex = INDEX_NONE;
		for (; !bConvert && Walked < NumBones; ++Walked)
		{
			const FBounzelPhysicsModifyBone& Bone = Bones[Walked];
			const int32 ParentIndex = Bone.ParentIndex;
			if (ParentIndex > Walked)
			{
				break;
			}
			FBoneTransform& Entry = Entries[Walked];
			Entry.BoneIndex = Bone.BoneRef.GetCompactPoseIndex(BoneContainer);
			bRising &= LastBoneIndex < Entry.BoneIndex.GetInt();
			LastBoneIndex = Entry.BoneIndex.GetInt();
			Entry.Transform.SetRotation(Bone.PoseRotation);
			Entry.Transform.SetScale3D(Bone.PoseScale);
			const FVector* Translation = &Bone.PoseLocation;
			if (ParentIndex >= 0)
			{
				FBounzelPhysicsModifyBone& Parent = Bones[ParentIndex];
				FWriteBack Worked;
				if constexpr (!decltype(bRecorded)::value)
				{
					Worked = GetWriteBack(Bone, Parent, Bone.PoseLocation, Parent.PoseLocation, Parent.PoseRotation);
				}
				const FWriteBack& WriteBack = decltype(bRecorded)::value ? Records[Walked] : Worked;
				if (WriteBack.Kind == EWriteBack::Swing)
				{
					// Read once for both: the record and the entry could share memory, as far as the compiler knows.
					const FQuat ParentRotation = WriteBack.ParentRotation;
					Parent.PrevRotation = ParentRotation;
					Entries[ParentIndex].Transform.SetRotation(ParentRotation);
				}
				if (TakesSimulatedPlace(Bone, WriteBack))
				{
					Translation = &Bone.Location;
				}
			}
			Entry.Transform.SetTranslation(*Translation);
		}
	};
	if (bWriteBacksCurrent)
	{
		Walk(std::true_type());
	}
	else
	{
		Walk(std::false_type());
	}
	if (Walked < NumBones)
	{
		for (int32 Index = 0; Index < NumBones; ++Index)
		{
			SetPose(Index);
		}
		for (int32 Index = 0; Index < NumBones; ++Index)
		{
			if (Bones[Index].ParentIndex >= 0)
			{
				Apply(Index);
			}
		}
	}
	bWriteBacksCurrent = false;

	if (!bRising || Walked < NumBones)
	{
		FinalizeBoneTransforms(OutBoneTransforms);
	}
}
