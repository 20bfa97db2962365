/*
 * Shifts the pose locations of simulated bones by how far a sync bone has moved from its reference
 * pose. InitSyncBones resolves the target roots to indices into ModifyBones and gathers their
 * descendants, so it must run again when that array is rebuilt. ApplySyncBones then scales,
 * filters and attenuates the displacement, and each target's Apply adds it to PoseLocation while
 * keeping the bone's length from its parent. Dummy bones that depend on real neighbours are left
 * out of the gathered children and recomputed at the end.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"
#include "AnimationRuntime.h"
#include "BounzelPhysicsStats.h"
#include "BounzelPhysicsTolerances.h"
#include "Math/RotationMatrix.h"
#include "SceneManagement.h"

namespace BounzelPhysics::SyncBone
{
	// GetSafeNormal compares this with the squared length, so vectors shorter than about 0.0001
	// come back as zero.
	constexpr double SafeNormalTolerance = 1e-8;

	// Each axis is tested by itself and the bound is inclusive, so this is a box test and not one
	// of length.
	bool IsNearlyZero(const FVector& Vector)
	{
		return FMath::Abs(Vector.X) <= NearlyZero && FMath::Abs(Vector.Y) <= NearlyZero
			&& FMath::Abs(Vector.Z) <= NearlyZero;
	}

	// The sign is judged at float precision, so a double too small for a float counts as zero and
	// is dropped, while a value that passes keeps its double precision. For example, -3 gives 0
	// for Positive and -3 for Negative.
	double FilterComponent(double Value, ESyncBoneDirection Direction)
	{
		const float Single = static_cast<float>(Value);
		switch (Direction)
		{
		case ESyncBoneDirection::Both:
			return Value;
		case ESyncBoneDirection::Positive:
			return Single > 0.0f ? Value : 0.0;
		case ESyncBoneDirection::Negative:
			return Single < 0.0f ? Value : 0.0;
		default:
			return 0.0;
		}
	}

	// The curve when it exists and has keys; a keyless curve leaves the scale alone.
	const FRichCurve* GetKeyedCurve(const FRuntimeFloatCurve& Curve)
	{
		const FRichCurve* RichCurve = Curve.GetRichCurveConst();
		return RichCurve && RichCurve->GetNumKeys() > 0 ? RichCurve : nullptr;
	}

	void UpdateScalesByLengthRate(FBounzelPhysicsSyncTargetRoot& Root, const FRichCurve* Curve)
	{
		Root.UpdateScaleByLengthRate(Curve);
		for (FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
		{
			Child.UpdateScaleByLengthRate(Curve);
		}
	}
}

// Adds the translation, then puts the bone back at its length from the anchor, so the bone turns
// without stretching. With the parent at the origin, a bone at (10, 0, 0) of length 10 and a
// translation of (0, 10, 0), the sum (10, 10, 0) is pulled back to about (7.07, 7.07, 0).
void FBounzelPhysicsSyncTarget::Apply(TArray<FBounzelPhysicsModifyBone>& ModifyBones, const FVector& Translation)
{
	using namespace BounzelPhysics::SyncBone;
	if (!ModifyBones.IsValidIndex(ModifyBoneIndex) || ModifyBones[ModifyBoneIndex].bSkipSimulate)
	{
		return;
	}
	FBounzelPhysicsModifyBone& Bone = ModifyBones[ModifyBoneIndex];
	const FVector Scaled = Translation * ScaleByLengthRateCurve;
#if WITH_EDITORONLY_DATA
	TranslationBySyncBone = Scaled;
#endif
	const FVector NewPose = Bone.PoseLocation + Scaled;
	// A bone without a parent has no length to keep and takes the whole translation.
	if (!ModifyBones.IsValidIndex(Bone.ParentIndex))
	{
		Bone.PoseLocation = NewPose;
		return;
	}

	const FBounzelPhysicsModifyBone& Parent = ModifyBones[Bone.ParentIndex];
	// The parent's pose may already have been shifted in this pass, so parents have to be applied
	// before their children.
	FVector Anchor = Parent.PoseLocation;
	float Length = Bone.BoneLength;
	if (Parent.bInterBoneDummy)
	{
		// The dummy lies on the real segment, so the length kept is the whole segment's, from the real parent.
		const float RealShare = 1.0f - Parent.InterBoneAlpha;
		// An alpha close to 1 would make the division below blow up, so such a bone moves freely,
		// as does one whose real parent has no valid index.
		if (RealShare <= BounzelPhysics::NearlyZero || !ModifyBones.IsValidIndex(Parent.InterBoneRealParentIndex))
		{
			Bone.PoseLocation = NewPose;
			return;
		}
		Anchor = ModifyBones[Parent.InterBoneRealParentIndex].PoseLocation;
		// With an alpha of 0.75 the bone's own piece is a quarter of the segment, so a BoneLength
		// of 5 gives 20.
		Length = Bone.BoneLength / RealShare;
	}

	FVector Direction = (NewPose - Anchor).GetSafeNormal(SafeNormalTolerance);
	// If the shifted location falls on the anchor it gives no direction, so the one from before
	// the shift is used. If that is zero as well, the length is not enforced.
	if (IsNearlyZero(Direction))
	{
		Direction = (Bone.PoseLocation - Anchor).GetSafeNormal(SafeNormalTolerance);
	}
	Bone.PoseLocation = IsNearlyZero(Direction) ? NewPose : Anchor + Direction * Length;
}

// A null curve leaves the last scale in place.
void FBounzelPhysicsSyncTarget::UpdateScaleByLengthRate(const FRichCurve* Curve)
{
	if (Curve)
	{
		ScaleByLengthRateCurve = Curve->Eval(LengthRateFromSyncTargetRoot, 0.0f);
	}
}

void FBounzelPhysicsSyncTarget::DebugDraw(FPrimitiveDrawInterface* PDI, const FAnimNode_BounzelPhysics* Node) const
{
	if (!Node->ModifyBones.IsValidIndex(ModifyBoneIndex))
	{
		return;
	}
	FVector Position = Node->ModifyBones[ModifyBoneIndex].Location;
	if (Node->SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace)
	{
		Position = Node->GetBaseBoneSpace2ComponentSpace().TransformPosition(Position);
	}
	DrawSphere(PDI, Position, FRotator::ZeroRotator, FVector::OneVector, 12, 6, nullptr, SDPG_World);
#if WITH_EDITORONLY_DATA
	// The arrow runs along the matrix's X axis. FRotationMatrix carries no translation, so the
	// origin is set separately.
	FMatrix ArrowToWorld = FRotationMatrix(TranslationBySyncBone.GetSafeNormal().Rotation());
	ArrowToWorld.SetOrigin(Position);
	DrawDirectionalArrow(PDI, ArrowToWorld, FLinearColor::Green, TranslationBySyncBone.Size(), 2.0f, SDPG_Foreground,
		0.0f);
#endif
}

// Returns the share of the translation that remains at a distance. With radii 10 and 30 and a
// maximum rate of 0.5, a distance of 20 is halfway, so 0.25 is taken away and 0.75 remains; from
// 30 outward 0.5 remains.
float FBounzelPhysicsSyncBone::GetAttenuationFactor(float Distance) const
{
	if (!bEnableDistanceAttenuation)
	{
		return 1.0f;
	}
	const float Inner = AttenuationInnerRadius;
	// An outer radius below the inner one is raised to it, which turns the ramp into a step at the
	// inner radius.
	const float Outer = FMath::Max(AttenuationOuterRadius, Inner);
	float Attenuation = MaxAttenuationRate;
	if (Distance <= Inner)
	{
		Attenuation = 0.0f;
	}
	else if (Distance < Outer)
	{
		const float Span = Outer - Inner;
		Attenuation *= Span <= BounzelPhysics::NearlyZero ? 1.0f : (Distance - Inner) / Span;
	}
	// The floor keeps a maximum rate above 1 from reversing the translation.
	return FMath::Max(1.0f - Attenuation, 0.0f);
}

void FAnimNode_BounzelPhysics::InitSyncBones(FComponentSpacePoseContext& Context)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_InitSyncBone);
	const FBoneContainer& BoneContainer = Context.AnimInstanceProxy->GetRequiredBones();
	for (FBounzelPhysicsSyncBone& SyncBone : SyncBones)
	{
		InitSyncBone(Context, BoneContainer, SyncBone);
	}
}

void FAnimNode_BounzelPhysics::InitSyncBone(FComponentSpacePoseContext& Context, const FBoneContainer& BoneContainer,
	FBounzelPhysicsSyncBone& SyncBone)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_InitSyncBone);
	SyncBone.Bone.Initialize(BoneContainer);
	// The target roots are left as they were here; ApplySyncBones makes the same test and skips
	// the sync bone before using them.
	if (!SyncBone.Bone.IsValidToEvaluate(BoneContainer))
	{
		SyncBone.InitialPoseLocation = FVector::ZeroVector;
		return;
	}
	// The rest location comes from the reference skeleton and not from the current pose, so an
	// animation that already moves the sync bone counts as displacement.
	SyncBone.InitialPoseLocation =
		FAnimationRuntime::GetComponentSpaceTransformRefPose(BoneContainer.GetReferenceSkeleton(),
			SyncBone.Bone.BoneIndex)
			.GetTranslation();

	for (FBounzelPhysicsSyncTargetRoot& Root : SyncBone.TargetRoots)
	{
		// Cleared before the root is resolved, so a root that no longer resolves does not keep
		// indices from an earlier setup.
		Root.ChildTargets.Empty();
		// A root whose bone this level of detail strips stays configured and unresolved, so a later rebuild finds it again.
		Root.ModifyBoneIndex = Root.IsValid(BoneContainer) ? FindModifyBoneIndex(Root.Bone.BoneName) : INDEX_NONE;
		if (Root.ModifyBoneIndex != INDEX_NONE && Root.bIncludeChildBones)
		{
			CollectSyncBoneChildTargets(Root);
		}
	}
}

// Walks down from the root with an explicit stack. A bone is listed before its children are
// pushed, so ChildTargets holds parents ahead of their descendants, the order Apply relies on.
void FAnimNode_BounzelPhysics::CollectSyncBoneChildTargets(FBounzelPhysicsSyncTargetRoot& Root)
{
	Root.ChildTargets.Empty();
	if (!ModifyBones.IsValidIndex(Root.ModifyBoneIndex))
	{
		return;
	}
	const float RootLength = ModifyBones[Root.ModifyBoneIndex].LengthFromRoot;
	float MaxLength = RootLength;
	// This is a copy, so popping from it leaves the bone's own child list intact.
	TArray<int32> Stack = ModifyBones[Root.ModifyBoneIndex].ChildIndices;
	while (!Stack.IsEmpty())
	{
		const int32 Index = Stack.Pop(EAllowShrinking::No);
		if (!ModifyBones.IsValidIndex(Index))
		{
			continue;
		}
		const FBounzelPhysicsModifyBone& Bone = ModifyBones[Index];
		if (!IsExcludedFromSyncBoneChildTarget(Bone))
		{
			FBounzelPhysicsSyncTarget Target(Index);
			// A target listed twice would be translated twice.
			if (!Root.ChildTargets.Contains(Target))
			{
#if WITH_EDITORONLY_DATA
				Target.PreviewBone = Bone.BoneRef;
#endif
				Root.ChildTargets.Add(MoveTemp(Target));
			}
			MaxLength = FMath::Max(MaxLength, Bone.LengthFromRoot);
		}
		// The descendants of an excluded dummy are still visited.
		Stack.Append(Bone.ChildIndices);
	}

	const float Span = MaxLength - RootLength;
	Root.LengthRateFromSyncTargetRoot = 0.0f;
	for (FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
	{
		// The rate is the child's place between the root and the farthest listed bone. With the
		// root at length 10 and children at 20 and 30, the rates are 0.5 and 1. A span too small
		// to divide by gives 0.
		Child.LengthRateFromSyncTargetRoot =
			Span > 0.0001f ? (ModifyBones[Child.ModifyBoneIndex].LengthFromRoot - RootLength) / Span : 0.0f;
	}
	if (const FRichCurve* Curve = BounzelPhysics::SyncBone::GetKeyedCurve(Root.ScaleCurveByBoneLengthRate))
	{
		BounzelPhysics::SyncBone::UpdateScalesByLengthRate(Root, Curve);
	}
}

// These are the dummies that UpdateSubdivisionDummyPoseAfterSyncBones recomputes, so a translation
// applied to them would be overwritten. A dummy with neither mark remains a target.
bool FAnimNode_BounzelPhysics::IsExcludedFromSyncBoneChildTarget(const FBounzelPhysicsModifyBone& Bone) const
{
	return Bone.bInterBoneDummy || (Bone.bDummy && Bone.InterBoneRealParentIndex >= 0);
}

void FAnimNode_BounzelPhysics::ApplySyncBones(FComponentSpacePoseContext& Context, const FBoneContainer& BoneContainer)
{
	using namespace BounzelPhysics::SyncBone;
	// Sync bones add up: each one starts from the PoseLocation values the earlier ones left
	// behind.
	for (FBounzelPhysicsSyncBone& SyncBone : SyncBones)
	{
		SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ApplySyncBone);
		if (!SyncBone.Bone.IsValidToEvaluate(BoneContainer))
		{
			continue;
		}
		const FVector SyncLocationInComponent =
			Context.Pose.GetComponentSpaceTransform(SyncBone.Bone.GetCompactPoseIndex(BoneContainer)).GetTranslation();
		const FVector DeltaDistance = SyncLocationInComponent - SyncBone.InitialPoseLocation;
		FVector Delta = DeltaDistance;
		if (const FRichCurve* Curve = GetKeyedCurve(SyncBone.ScaleCurveByDeltaDistance))
		{
			// The curve maps distance to a multiplier. A displacement of (20, 0, 0) with a curve
			// value of 0.5 and a GlobalScale of 3 becomes (30, 0, 0).
			Delta *= Curve->Eval(DeltaDistance.Size(), 0.0f);
		}
		Delta *= SyncBone.GlobalScale;
#if WITH_EDITORONLY_DATA
		SyncBone.DeltaDistance = DeltaDistance;
		SyncBone.ScaledDeltaDistance = Delta;
#endif
		// The filter works on component space axes, so it must come before the conversion to
		// simulation space. It also follows the scaling, so a negative scale swaps which movements
		// pass.
		Delta.Z = FilterComponent(Delta.Z, SyncBone.ApplyDirectionZ);
		Delta.Y = FilterComponent(Delta.Y, SyncBone.ApplyDirectionY);
		Delta.X = FilterComponent(Delta.X, SyncBone.ApplyDirectionX);
		if (IsNearlyZero(Delta))
		{
			continue;
		}

		// The displacement is converted as a vector, since converting it as a location would add
		// the offset between the two spaces.
		const FVector Translation = ConvertSimulationSpaceVector(Context,
			EBounzelPhysicsSimulationSpace::ComponentSpace, SimulationSpace, Delta);
		const FVector SyncLocation = ConvertSimulationSpaceLocation(Context,
			EBounzelPhysicsSimulationSpace::ComponentSpace, SimulationSpace, SyncLocationInComponent);
		const auto AttenuatedFor = [this, &SyncBone, &SyncLocation, &Translation](
									   const FBounzelPhysicsSyncTarget& Target)
		{
			if (!ModifyBones.IsValidIndex(Target.ModifyBoneIndex))
			{
				return Translation;
			}
			// Distance is measured from the simulated Location, which Apply does not change, so
			// shifts made earlier in this pass do not affect the attenuation.
			const float Distance =
				static_cast<float>(FVector::Dist(ModifyBones[Target.ModifyBoneIndex].Location, SyncLocation));
			return Translation * SyncBone.GetAttenuationFactor(Distance);
		};
		for (FBounzelPhysicsSyncTargetRoot& Root : SyncBone.TargetRoots)
		{
			// Curve edits take effect at once.
			if (const FRichCurve* Curve = GetKeyedCurve(Root.ScaleCurveByBoneLengthRate))
			{
				UpdateScalesByLengthRate(Root, Curve);
			}
			// The root goes first because its children measure their length from its shifted pose.
			Root.Apply(ModifyBones, AttenuatedFor(Root));
			for (FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
			{
				Child.Apply(ModifyBones, AttenuatedFor(Child));
			}
		}
	}
	// Runs once after all sync bones, when the real bones' poses are final for this pass.
	UpdateSubdivisionDummyPoseAfterSyncBones(BoneContainer);
}

void FAnimNode_BounzelPhysics::UpdateSubdivisionDummyPoseAfterSyncBones(const FBoneContainer& BoneContainer)
{
	// Tips first: a terminal inter-bone dummy interpolates toward the refreshed tip.
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (Bone.bDummy && !Bone.bInterBoneDummy && Bone.InterBoneRealParentIndex >= 0)
		{
			UpdateTipDummyPose(Bone);
		}
	}
	// A separate pass is needed because an inter-bone dummy may stand ahead of its tip in the
	// array.
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (Bone.bInterBoneDummy)
		{
			UpdateInterBoneDummyPose(Bone, BoneContainer);
		}
	}
}
