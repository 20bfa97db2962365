/*
 * Drives a bone-chain simulation from the animation graph: initialisation clears state and applies
 * the assets, update stores the delta time, and evaluation does the rest.
 * EvaluateSkeletalControl_AnyThread fixes the order: pending resets, space caches, chain build,
 * limits and shared collision, pose, then simulation or a teleport carry, and last the output. An
 * empty ModifyBones is the signal to build, so the physics reset and changed build settings simply
 * clear that array. The previous component transform and the substep state pass from one
 * evaluation to the next. FinalizeBoneTransforms brings a list of bone transforms into valid,
 * sorted and unique form.
 */
#include "AnimNode_BounzelPhysics.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "AnimationRuntime.h"
#include "BounzelPhysicsConsoleVariables.h"
#include "BounzelPhysicsDeveloperSettings.h"
#include "BounzelPhysicsLog.h"
#include "BounzelPhysicsSharedCollisionSubsystem.h"
#include "BounzelPhysicsStats.h"
#include "BounzelPhysicsSubdivision.h"
#include "Components/SkeletalMeshComponent.h"
#include "EngineLogs.h"
#include "Engine/World.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformTime.h"

namespace BounzelPhysics::Pipeline
{
	constexpr double RecentlyEvaluatedSeconds = 0.1;
	// Radius and length differences up to this size count as unchanged and do not cause a rebuild.
	constexpr float RebuildTolerance = 1e-8f;
	constexpr int32 DefaultInterBoneDummyWarningThreshold = 100;
	constexpr int32 DefaultBridgeDummyWarningThreshold = 200;

	// Out of line: the entries of most evaluations are in place already, and their check stays small.
	FORCENOINLINE void SortValidUnique(TArray<FBoneTransform>& InOutBoneTransforms)
	{
		// Invalid entries go first, so the comparisons below see real indices only.
		InOutBoneTransforms.RemoveAll([](const FBoneTransform& Entry) { return !Entry.BoneIndex.IsValid(); });
		// Insertion sort: stable and without a scratch allocation at every evaluation. The chain lists bones parents first,
		// as skeletons do, so the entries arrive almost in order and the sort is close to linear.
		for (int32 Index = 1; Index < InOutBoneTransforms.Num(); ++Index)
		{
			if (!(InOutBoneTransforms[Index].BoneIndex < InOutBoneTransforms[Index - 1].BoneIndex))
			{
				continue;
			}
			// Copied out because the shifting below overwrites its slot. Example: for indices 2,
			// 5, 3 the entry 3 is lifted out, 5 moves to the last slot, and 3 drops into the hole
			// at position 1.
			const FBoneTransform Entry = InOutBoneTransforms[Index];
			int32 Hole = Index;
			for (; Hole > 0 && Entry.BoneIndex < InOutBoneTransforms[Hole - 1].BoneIndex; --Hole)
			{
				InOutBoneTransforms[Hole] = InOutBoneTransforms[Hole - 1];
			}
			InOutBoneTransforms[Hole] = Entry;
		}
		// Of several entries for one bone the first to arrive survives, because the sort kept
		// their order. Example: 1, 3, 3, 4 skips the second 3, moves 4 to slot 2 and ends with
		// three entries.
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < InOutBoneTransforms.Num(); ++ReadIndex)
		{
			if (WriteIndex > 0
				&& InOutBoneTransforms[WriteIndex - 1].BoneIndex == InOutBoneTransforms[ReadIndex].BoneIndex)
			{
				continue;
			}
			// Until the first duplicate every entry is already where it belongs.
			if (WriteIndex != ReadIndex)
			{
				InOutBoneTransforms[WriteIndex] = InOutBoneTransforms[ReadIndex];
			}
			++WriteIndex;
		}
		InOutBoneTransforms.SetNum(WriteIndex);
	}
}

FAnimNode_BounzelPhysics::FAnimNode_BounzelPhysics() = default;
FAnimNode_BounzelPhysics::FAnimNode_BounzelPhysics(const FAnimNode_BounzelPhysics& Other) = default;
FAnimNode_BounzelPhysics::FAnimNode_BounzelPhysics(FAnimNode_BounzelPhysics&& Other) noexcept = default;
FAnimNode_BounzelPhysics& FAnimNode_BounzelPhysics::operator=(const FAnimNode_BounzelPhysics& Other) = default;
FAnimNode_BounzelPhysics& FAnimNode_BounzelPhysics::operator=(FAnimNode_BounzelPhysics&& Other) noexcept = default;

// A published slot is not expired here: it ages out in the registry.
FAnimNode_BounzelPhysics::~FAnimNode_BounzelPhysics() = default;

FString FAnimNode_BounzelPhysics::FormatLogContext(const FName& AnimBPName, const FName& ComponentName,
	const FName& ActorName, const FName& RootBoneName)
{
	return FString::Printf(TEXT("AnimBP: %s, Component: %s, Actor: %s, RootBone: %s"), *AnimBPName.ToString(),
		*ComponentName.ToString(), *ActorName.ToString(), *RootBoneName.ToString());
}

// Works from names stored by OnInitializeAnimInstance, so building the text touches neither the
// component nor the actor.
FString FAnimNode_BounzelPhysics::GetLogContext() const
{
	return FormatLogContext(LogContextAnimBPName, LogContextComponentName, LogContextActorName, RootBone.BoneName);
}

void FAnimNode_BounzelPhysics::ResetSharedCollision()
{
	// The slot has to be marked before the pointer to it is dropped a few lines below.
	if (SharedCollisionSlot.IsValid())
	{
		SharedCollisionSlot->MarkExpired();
	}
	bSharedCollisionInitialized = false;
	SharedCollisionEntry.Reset();
	SharedCollisionSlot.Reset();
	// Clearing the counter and the throttle flag gives the next search for a source its full
	// number of attempts again.
	SharedCollisionInitRetryCount = 0;
	bSharedCollisionInitThrottled = false;
	bSharedCollisionReinitRequested = false;
	SharedCollisionMergedData.Reset();
	SharedSphericalLimits.Reset();
	SharedCapsuleLimits.Reset();
	SharedBoxLimits.Reset();
	SharedPlanarLimits.Reset();
}

void FAnimNode_BounzelPhysics::Initialize_AnyThread(const FAnimationInitializeContext& Context)
{
	FAnimNode_SkeletalControlBase::Initialize_AnyThread(Context);
	const FBoneContainer& RequiredBones = Context.AnimInstanceProxy->GetRequiredBones();

	// Only the arrays with the Data suffix are emptied, ready for the Apply calls below; the
	// node's own limit arrays stay as they are.
	SphericalLimitsData.Empty();
	CapsuleLimitsData.Empty();
	BoxLimitsData.Empty();
	PlanarLimitsData.Empty();

	ResetSharedCollision();
	bModifyBonesReinitRequested = false;

	ApplyLimitsDataAsset(RequiredBones);
	ApplyPhysicsAsset(RequiredBones);
	ApplyBoneConstraintDataAsset(RequiredBones);

	// The next evaluation that gets as far as the build step finds the chain empty and builds it
	// anew.
	ModifyBones.Empty();
	// Stands in for the length of a previous step before there is one: a target of 60 gives about
	// 0.0167 seconds. The rate must be positive, since it is the divisor.
	DeltaTimeOld = 1.0f / static_cast<float>(GetEffectiveTargetFramerate());
	SubstepAccumulator = 0.0f;
	bHasPrevPose = false;

	for (FInstancedStruct& Element : ExternalForces)
	{
		if (FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element))
		{
			Force->Initialize(Context);
		}
	}

	// Evaluation copies the cached transform into the previous one before refreshing the cache.
	// Seeding the cache with the reference pose makes that first copy a sensible pose rather than
	// a leftover from an earlier run.
	if (SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace
		&& SimulationBaseBone.Initialize(RequiredBones))
	{
		const FTransform BaseBoneRefPose =
			FAnimationRuntime::GetComponentSpaceTransformRefPose(RequiredBones.GetReferenceSkeleton(),
				SimulationBaseBone.BoneIndex);
		PrevBaseBoneSpace2ComponentSpace = BaseBoneRefPose;
		SimulationSpaceCache.SimSpace2ComponentSpace = BaseBoneRefPose;
		bSimulationSpaceCacheKept = false;
		++SimulationSpaceCachesVersion;
	}

	// Initialisation counts as an evaluation for IsRecentlyEvaluated, although nothing has been
	// simulated yet.
	LastEvaluatedTime = FPlatformTime::Seconds();
}

void FAnimNode_BounzelPhysics::CacheBones_AnyThread(const FAnimationCacheBonesContext& Context)
{
	FAnimNode_SkeletalControlBase::CacheBones_AnyThread(Context);
}

void FAnimNode_BounzelPhysics::UpdateInternal(const FAnimationUpdateContext& Context)
{
	FAnimNode_SkeletalControlBase::UpdateInternal(Context);
	// An assignment, not a sum: two updates of 0.016 seconds with no evaluation between them leave
	// 0.016, not 0.032.
	DeltaTime = Context.GetDeltaTime();
}

void FAnimNode_BounzelPhysics::GatherDebugData(FNodeDebugData& DebugData)
{
	DebugData.AddDebugItem(FString::Printf(TEXT("Non Overriden GatherDebugData! (%s)"), *DebugData.GetNodeName(this)));
}

// Only records the request; the next evaluation acts on it. ResetPhysics then clears the chain for
// a rebuild, while TeleportPhysics in world space carries the chain along with the component. The
// substep remainder and the previous pose are dropped at once, because they belong to the motion
// before the reset.
void FAnimNode_BounzelPhysics::ResetDynamics(ETeleportType InTeleportType)
{
	TeleportType = InTeleportType;
	SubstepAccumulator = 0.0f;
	bHasPrevPose = false;
	if (bUseWarmUpWhenResetDynamics)
	{
		bNeedWarmUp = true;
	}
}

void FAnimNode_BounzelPhysics::OnInitializeAnimInstance(const FAnimInstanceProxy* InProxy,
	const UAnimInstance* InAnimInstance)
{
	FAnimNode_SkeletalControlBase::OnInitializeAnimInstance(InProxy, InAnimInstance);
	if (!InAnimInstance)
	{
		return;
	}

	if (const UWorld* World = InAnimInstance->GetWorld())
	{
		SharedCollisionSubsystem = World->GetSubsystem<UBounzelPhysicsSharedCollisionSubsystem>();
		// Once set, the flag stays set. Evaluation then never treats the physics settings as
		// finished, so edits made in an editor world keep being picked up.
		bIsEditorWorld |= World->WorldType == EWorldType::Editor || World->WorldType == EWorldType::EditorPreview;
	}

	const USkeletalMeshComponent* Component = InAnimInstance->GetSkelMeshComponent();
	AActor* Owner = Component ? Component->GetOwner() : nullptr;
	SharedCollisionOwnerActor = Owner;
	UpdateSharedCollisionFamilyRoot();
	LogContextAnimBPName = InAnimInstance->GetClass()->GetFName();
	LogContextComponentName = Component ? Component->GetFName() : NAME_None;
	LogContextActorName = Owner ? Owner->GetFName() : NAME_None;
}

// One failing additional root bone disables the whole node, not just its own branch. Only names
// are looked at here; whether the bones exist among the required ones is tested during evaluation.
bool FAnimNode_BounzelPhysics::IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones)
{
	if (!CVarBounzelPhysicsEnable.GetValueOnAnyThread())
	{
		return false;
	}
	if (!RootBone.BoneName.IsValid())
	{
		return false;
	}
	for (const FBounzelPhysicsRootBoneSetting& Setting : AdditionalRootBones)
	{
		if (!Setting.RootBone.BoneName.IsValid())
		{
			return false;
		}
	}
	return true;
}

bool FAnimNode_BounzelPhysics::IsRecentlyEvaluated() const
{
	// Measured in wall-clock time, so pausing the game does not stop it: an evaluation 0.05
	// seconds ago is recent, one 0.2 seconds ago is not.
	return FPlatformTime::Seconds() - LastEvaluatedTime < BounzelPhysics::Pipeline::RecentlyEvaluatedSeconds;
}

FTransform FAnimNode_BounzelPhysics::GetBaseBoneSpace2ComponentSpace() const
{
	// In the other spaces the cached transform does not describe the base bone, so identity is
	// returned instead.
	return SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace
		? SimulationSpaceCache.SimSpace2ComponentSpace
		: FTransform::Identity;
}

// A negative axis is the rotated positive axis with its sign turned: with no rotation, Y_Negative
// gives (0, -1, 0). Values without a case of their own, the positive X axis among them, use the
// forward vector.
FVector FAnimNode_BounzelPhysics::GetBoneForwardVector(const FQuat& Rotation) const
{
	switch (BoneForwardAxis)
	{
	case EBoneForwardAxis::X_Negative:
		return -Rotation.RotateVector(FVector::ForwardVector);
	case EBoneForwardAxis::Y_Positive:
		return Rotation.RotateVector(FVector::RightVector);
	case EBoneForwardAxis::Y_Negative:
		return -Rotation.RotateVector(FVector::RightVector);
	case EBoneForwardAxis::Z_Positive:
		return Rotation.RotateVector(FVector::UpVector);
	case EBoneForwardAxis::Z_Negative:
		return -Rotation.RotateVector(FVector::UpVector);
	default:
		return Rotation.RotateVector(FVector::ForwardVector);
	}
}

// Inline: every evaluation of a built chain asks it.
FORCEINLINE bool FAnimNode_BounzelPhysics::ShouldReinitModifyBones() const
{
	using namespace BounzelPhysics::Pipeline;
	// Compares the current settings with the copies taken at the last build. The radius matters
	// only while it decides the density of subdivision; otherwise it can be tuned without losing
	// the chain and its motion.
	return bModifyBonesReinitRequested || CachedBoneSubdivisionCount != BoneSubdivisionCount
		|| CachedBoneConstraintSubdivisionCount != BoneConstraintSubdivisionCount
		|| bCachedBoneSubdivisionDensifyByRadius != bBoneSubdivisionDensifyByRadius
		|| (bBoneSubdivisionDensifyByRadius && FMath::Abs(CachedRadius - PhysicsSettings.Radius) > RebuildTolerance)
		|| FMath::Abs(CachedDummyBoneLength - DummyBoneLength) > RebuildTolerance;
}

void FAnimNode_BounzelPhysics::SetChainBuildStats() const
{
	using namespace BounzelPhysics::Pipeline;
	int32 InterBoneDummyCount = 0;
	int32 BridgeDummyCount = 0;
	for (const FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		InterBoneDummyCount += Bone.bInterBoneDummy ? 1 : 0;
		BridgeDummyCount += Bone.bBridgeDummy ? 1 : 0;
	}
	SET_DWORD_STAT(STAT_BounzelPhysics_NumModifyBones, ModifyBones.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_NumInterBoneDummyBones, InterBoneDummyCount);
	SET_DWORD_STAT(STAT_BounzelPhysics_NumBridgeDummyBones, BridgeDummyCount);

	// These defaults apply where editor-only data is compiled out; elsewhere the project settings
	// replace them.
	int32 InterBoneDummyWarningThreshold = DefaultInterBoneDummyWarningThreshold;
	int32 BridgeDummyWarningThreshold = DefaultBridgeDummyWarningThreshold;
#if WITH_EDITORONLY_DATA
	if (const UBounzelPhysicsDeveloperSettings* Settings = GetDefault<UBounzelPhysicsDeveloperSettings>())
	{
		InterBoneDummyWarningThreshold = Settings->InterBoneDummyWarningThreshold;
		BridgeDummyWarningThreshold = Settings->BridgeDummyWarningThreshold;
	}
#endif

	// A threshold of 0 or less silences the warning. The count has to exceed it, so with 100 the
	// 101st dummy bone is the first to cause a message. As evaluation calls this only after a
	// build, it is logged once per build and not every frame.
	if (InterBoneDummyWarningThreshold >= 1 && InterBoneDummyCount > InterBoneDummyWarningThreshold)
	{
		UE_LOG(LogAnimation, Warning,
			TEXT(
				"BounzelPhysics: %d inter-bone dummy bones generated (warning threshold: %d). This may impact performance. Consider reducing BoneSubdivisionCount or raising InterBoneDummyWarningThreshold in Bounzel Physics project settings. (%s)"),
			InterBoneDummyCount, InterBoneDummyWarningThreshold, *GetLogContext());
	}
	if (BridgeDummyWarningThreshold > 0 && BridgeDummyCount > BridgeDummyWarningThreshold)
	{
		UE_LOG(LogAnimation, Warning,
			TEXT(
				"BounzelPhysics: %d bridge collision-proxy dummy bones and %d merged bone constraints generated (warning threshold: %d). This may impact performance. Consider reducing BoneConstraintSubdivisionCount or raising BridgeDummyWarningThreshold in Bounzel Physics project settings. (%s)"),
			BridgeDummyCount, MergedBoneConstraints.Num(), BridgeDummyWarningThreshold, *GetLogContext());
	}
}

void FAnimNode_BounzelPhysics::SetColliderStats() const
{
	// Adds the node's own limits to those taken from assets; shared limits have a counter of their
	// own below.
	SET_DWORD_STAT(STAT_BounzelPhysics_NumSphereColliders, SphericalLimits.Num() + SphericalLimitsData.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_NumCapsuleColliders, CapsuleLimits.Num() + CapsuleLimitsData.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_NumBoxColliders, BoxLimits.Num() + BoxLimitsData.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_NumPlanarColliders, PlanarLimits.Num() + PlanarLimitsData.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_NumSharedColliders,
		SharedSphericalLimits.Num() + SharedCapsuleLimits.Num() + SharedBoxLimits.Num() + SharedPlanarLimits.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_NumMergedBoneConstraints, MergedBoneConstraints.Num());
	// Counts the buffers of the two arrays, unused capacity included, but not memory that their
	// elements own elsewhere.
	SET_MEMORY_STAT(STAT_BounzelPhysics_ModifyBonesMemory,
		ModifyBones.GetAllocatedSize() + MergedBoneConstraints.GetAllocatedSize());
}

// Taken by a node that shares collision under a tag.
void FAnimNode_BounzelPhysics::ResolveSharedCollision(FComponentSpacePoseContext& Output)
{
	// Tries at every evaluation until the failures exceed Threshold, then only at every
	// Interval-th one. With a threshold of 3 and an interval of 10, the fourth failure logs the
	// warning and starts throttling, and the tenth evaluation after it tries again. The throttle
	// flag is lifted by ResetSharedCollision, so the warning does not repeat before then.
	if (!bSharedCollisionInitialized)
	{
		const int32 Threshold = CVarBounzelPhysicsSharedCollisionInitRetryThreshold.GetValueOnAnyThread();
		// An interval of 0 or less is raised to 1, which means a try at every evaluation.
		const int32 Interval =
			FMath::Max(CVarBounzelPhysicsSharedCollisionInitRetryThrottleInterval.GetValueOnAnyThread(), 1);
		if (bSharedCollisionInitThrottled)
		{
			if (++SharedCollisionInitRetryCount >= Interval)
			{
				SharedCollisionInitRetryCount = 0;
				InitializeSharedCollision();
			}
		}
		else
		{
			InitializeSharedCollision();
			if (!bSharedCollisionInitialized && ++SharedCollisionInitRetryCount > Threshold)
			{
				UE_LOG(LogBounzelPhysics, Warning,
					TEXT(
						"SharedCollision: Target could not find source entry for tag [%s]. Ensure a source node with matching tag exists in the same actor/child-actor family. (%s)"),
					*SharedCollisionGroupTag.GetTagName().ToString(), *GetLogContext());
				bSharedCollisionInitThrottled = true;
				SharedCollisionInitRetryCount = 0;
			}
		}
	}

	// A node set up both as source and as user counts as a source and takes in no shared limits.
	// An entry found just above is used in this same evaluation.
	if (bUseSharedCollision && !bSharedCollisionSource && SharedCollisionEntry.IsValid())
	{
		UpdateSharedCollisionLimits(Output);
	}
}

void FAnimNode_BounzelPhysics::CarryChainWithComponent(FComponentSpacePoseContext& Output)
{
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		// Takes each position out of the old component transform and back in through the current
		// one, so the chain keeps its shape relative to the component. Example: a component that
		// jumps unrotated from the origin to x = 100 takes a bone at (10, 0, 5) to (110, 0, 5).
		// Location and PrevLocation end up equal, so the jump leaves no difference between them
		// that could read as motion.
		const FVector ComponentLocation = PrevComponentTransform.InverseTransformPosition(Bone.PrevLocation);
		Bone.Location = Bone.PrevLocation = ConvertSimulationSpaceLocation(Output,
			EBounzelPhysicsSimulationSpace::ComponentSpace, SimulationSpace, ComponentLocation);
	}
	SubstepAccumulator = 0.0f;
	bHasPrevPose = false;
	// Makes AdvancePrevComponentTransform accept the whole new transform; with a fraction, part of
	// the teleport would reappear as movement at the next evaluation.
	SubstepMoveAlpha = 1.0f;
}

// Moves the stored transform only as far as SubstepMoveAlpha says the component's movement has
// been used up. With 0.25 and a move from x = 0 to 100 it ends at 25, and the other 75 remain for
// later evaluations.
void FAnimNode_BounzelPhysics::AdvancePrevComponentTransform(const FTransform& ComponentTransform)
{
	const float Alpha = FMath::Clamp(SubstepMoveAlpha, 0.0f, 1.0f);
	// Close to 1 the target is copied exactly, so no small interpolation remainder is carried
	// along.
	if (Alpha >= 0.9999f)
	{
		PrevComponentTransform = ComponentTransform;
		return;
	}
	const FVector Translation = FMath::Lerp(PrevComponentTransform.GetTranslation(),
		ComponentTransform.GetTranslation(), static_cast<double>(Alpha));
	const FVector Scale =
		FMath::Lerp(PrevComponentTransform.GetScale3D(), ComponentTransform.GetScale3D(), static_cast<double>(Alpha));
	// FTransform needs a unit quaternion, which this form of Slerp does not guarantee by itself.
	const FQuat Rotation =
		FQuat::Slerp_NotNormalized(PrevComponentTransform.GetRotation(), ComponentTransform.GetRotation(), Alpha)
			.GetNormalized()
			.GetNormalized();
	PrevComponentTransform = FTransform(Rotation, Translation, Scale);
}

void FAnimNode_BounzelPhysics::EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output,
	TArray<FBoneTransform>& OutBoneTransforms)
{
	using namespace BounzelPhysics::Pipeline;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_Eval);

	// Comes before everything else so that no later step works with a slot or entry that is about
	// to be given up.
	if (bSharedCollisionReinitRequested || IsSharedCollisionDetached())
	{
		ResetSharedCollision();
	}

	const FBoneContainer& RequiredBones = Output.AnimInstanceProxy->GetRequiredBones();
	FTransform ComponentTransform = Output.AnimInstanceProxy->GetComponentTransform();

	if (SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace)
	{
		if (SimulationBaseBone.IsValidToEvaluate(RequiredBones))
		{
			// Must precede UpdateSimulationSpaceCaches, which refreshes the cache: at this point
			// it still holds the transform of the last evaluation.
			PrevBaseBoneSpace2ComponentSpace = SimulationSpaceCache.SimSpace2ComponentSpace;
		}
		else
		{
			PrevBaseBoneSpace2ComponentSpace = FTransform::Identity;
			// Logged once and not at every evaluation; a rebuild caused by changed settings allows
			// the message again.
			if (!bBaseBoneWarningLogged)
			{
				UE_LOG(LogBounzelPhysics, Warning,
					TEXT("SimulationBaseBone [%s] is invalid. Reverting to Identity transform. (%s)"),
					*SimulationBaseBone.BoneName.ToString(), *GetLogContext());
				bBaseBoneWarningLogged = true;
			}
		}
	}

	UpdateSimulationSpaceCaches(Output);

	// Clamped before ShouldReinitModifyBones compares them. The cached copies hold clamped values,
	// so an out-of-range setting would otherwise differ from them each time and rebuild the chain
	// at every evaluation.
	BoneSubdivisionCount = BounzelPhysics::ClampSubdivisionCount(BoneSubdivisionCount);
	BoneConstraintSubdivisionCount = BounzelPhysics::ClampSubdivisionCount(BoneConstraintSubdivisionCount);
	BoneConstraintSubdivisionFeedbackScale = FMath::Clamp(BoneConstraintSubdivisionFeedbackScale, 0.0f, 2.0f);
	DummyBoneLength = FMath::Max(DummyBoneLength, 0.0f);

	// Clearing the chain leads to the build step further down. The new bones have no physics
	// settings yet, which is why that flag is cleared along with it.
	if (TeleportType == ETeleportType::ResetPhysics)
	{
		ModifyBones.Reset();
		TeleportType = ETeleportType::None;
		bPhysicsSettingsInitialized = false;
		bModifyBonesReinitRequested = false;
	}

	// The chain's stored positions are expressed in the old space. Left unconverted, they would be
	// read as coordinates of the new one and the chain would jump.
	if (PrevSimulationSpace != SimulationSpace)
	{
		ConvertSimulationSpace(Output, PrevSimulationSpace, SimulationSpace);
	}
	PrevSimulationSpace = SimulationSpace;

	if (!ModifyBones.IsEmpty() && ShouldReinitModifyBones())
	{
		ModifyBones.Reset();
		bPhysicsSettingsInitialized = false;
		bModifyBonesReinitRequested = false;
		// The previous pose belongs to the bones just discarded and must not be blended with the
		// new chain.
		bHasPrevPose = false;
		bBaseBoneWarningLogged = false;
	}

	// Without assets and without limits taken from one, neither refill has anything to take in or drop.
	if (LimitsDataAsset || PhysicsAssetForLimits || HasLimitsFromAssets())
	{
		ApplyLimitsDataAsset(RequiredBones);
		ApplyPhysicsAsset(RequiredBones);
	}
	// Without an asset and without constraints taken from one, the refill has nothing to take in or drop.
	if (BoneConstraintsDataAsset || !BoneConstraintsData.IsEmpty())
	{
		ApplyBoneConstraintDataAsset(RequiredBones);
	}

	// Edits of bone references in the editor take effect without a rebuild.
	if (GIsEditor)
	{
		InitializeBoneReferences(RequiredBones);
	}

	// Leaving here adds no bone transforms. A TeleportPhysics request also stays pending, because
	// it is cleared only at the end, and the evaluation time is not renewed.
	if (!RootBone.IsValidToEvaluate(RequiredBones))
	{
		return;
	}
	for (const FBounzelPhysicsRootBoneSetting& Setting : AdditionalRootBones)
	{
		if (!Setting.RootBone.IsValidToEvaluate(RequiredBones))
		{
			return;
		}
	}

	if (ModifyBones.IsEmpty())
	{
		InitModifyBones(Output, RequiredBones);
		InitSyncBones(Output);
		InitBoneConstraints();
		// These copies are what ShouldReinitModifyBones compares against; one left out here would
		// cause a rebuild at every evaluation once its setting had changed.
		CachedBoneSubdivisionCount = BoneSubdivisionCount;
		CachedBoneConstraintSubdivisionCount = BoneConstraintSubdivisionCount;
		bCachedBoneSubdivisionDensifyByRadius = bBoneSubdivisionDensifyByRadius;
		CachedRadius = PhysicsSettings.Radius;
		CachedDummyBoneLength = DummyBoneLength;
		bModifyBonesReinitRequested = false;
		// The new chain starts at the current transform, so movement from before the build does
		// not reach its first step.
		PrevComponentTransform = ComponentTransform;
		bBoneSettingsDerived = false;
		SetChainBuildStats();
	}

	if (!bPhysicsSettingsInitialized || bUpdatePhysicsSettingsInGame)
	{
		// Deriving again from the same settings and curves would give the same values.
		if (!AreBoneSettingsCurrent())
		{
			UpdatePhysicsSettingsOfModifyBones();
		}
		// Outside editor worlds the settings count as finished after this, and the block is
		// skipped until a rebuild unless bUpdatePhysicsSettingsInGame is set.
		bPhysicsSettingsInitialized = !bIsEditorWorld;
	}

	// Limits are refreshed before the chain is simulated, so it meets the colliders where they are
	// in this evaluation and not where they were in the last.
	UpdateSphericalLimits(SphericalLimits, Output, RequiredBones, ComponentTransform);
	UpdateSphericalLimits(SphericalLimitsData, Output, RequiredBones, ComponentTransform);
	UpdateCapsuleLimits(CapsuleLimits, Output, RequiredBones, ComponentTransform);
	UpdateCapsuleLimits(CapsuleLimitsData, Output, RequiredBones, ComponentTransform);
	UpdateBoxLimits(BoxLimits, Output, RequiredBones, ComponentTransform);
	UpdateBoxLimits(BoxLimitsData, Output, RequiredBones, ComponentTransform);
	// Most chains have no planes, no shared collision and no sync bones: for them these are tests here, not calls.
	if (!PlanarLimits.IsEmpty())
	{
		UpdatePlanerLimits(PlanarLimits, Output, RequiredBones, ComponentTransform);
	}
	if (!PlanarLimitsData.IsEmpty())
	{
		UpdatePlanerLimits(PlanarLimitsData, Output, RequiredBones, ComponentTransform);
	}

	if ((bSharedCollisionSource || bUseSharedCollision) && SharedCollisionGroupTag.IsValid())
	{
		ResolveSharedCollision(Output);
	}
	SetColliderStats();

	UpdateModifyBonesPoseTransform(Output, RequiredBones);
	if (!SyncBones.IsEmpty())
	{
		ApplySyncBones(Output, RequiredBones);
	}
	UpdateSkelCompMove(Output, ComponentTransform);

	// The request is cleared only when the warm-up ran. With WarmUpFrames at 0 it stays pending
	// until a positive count is set.
	if (bNeedWarmUp && WarmUpFrames > 0)
	{
		WarmUp(Output, RequiredBones, ComponentTransform);
		bNeedWarmUp = false;
	}

	bWriteBacksCurrent = false;
	// Only world-space positions are left behind when the component teleports. In the other spaces
	// the chain is stored relative to the component or a bone, so it simulates as usual.
	if (SimulationSpace == EBounzelPhysicsSimulationSpace::WorldSpace && TeleportType == ETeleportType::TeleportPhysics)
	{
		CarryChainWithComponent(Output);
	}
	else
	{
		SimulateModifyBones(Output, ComponentTransform);
	}

	if (bSharedCollisionSource && SharedCollisionGroupTag.IsValid() && SharedCollisionSlot.IsValid())
	{
		WriteSharedCollisionToSubsystem(Output);
	}

	ApplySimulateResult(Output, RequiredBones, OutBoneTransforms);
	// A teleport request serves one evaluation only.
	TeleportType = ETeleportType::None;
	// Has to follow the simulation and the carry above: both set out from the old transform, and
	// the alpha used here is the one this evaluation ended with.
	AdvancePrevComponentTransform(ComponentTransform);
	AnimDrawDebug(Output);
	LastEvaluatedTime = FPlatformTime::Seconds();
}

void FAnimNode_BounzelPhysics::FinalizeBoneTransforms(TArray<FBoneTransform>& InOutBoneTransforms)
{
	// A chain of real bones listed parents first, as skeletons list them, arrives valid, sorted and unique. Rising from
	// a first index of 0 or more, every index is valid.
	const FBoneTransform* const Entries = InOutBoneTransforms.GetData();
	const int32 NumEntries = InOutBoneTransforms.Num();
	if (NumEntries == 0)
	{
		return;
	}
	// Indices that rise strictly from 0 or more need no work. Example: 3, 4, 7 returns untouched,
	// while 3, 7, 7 stops at the repeated 7 and goes to SortValidUnique, which drops the second
	// one.
	if (Entries[0].BoneIndex.GetInt() >= 0)
	{
		int32 InPlace = 1;
		while (InPlace < NumEntries && Entries[InPlace - 1].BoneIndex < Entries[InPlace].BoneIndex)
		{
			++InPlace;
		}
		if (InPlace == NumEntries)
		{
			return;
		}
	}
	BounzelPhysics::Pipeline::SortValidUnique(InOutBoneTransforms);
}
