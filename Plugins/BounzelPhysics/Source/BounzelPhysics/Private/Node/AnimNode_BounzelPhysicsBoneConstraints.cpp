/*
 * Holds pairs of chain bones at the distance measured during setup, by a compliant position-based
 * correction. Constraints from the data asset and from the node are merged into
 * MergedBoneConstraints, resolved to indices in ModifyBones and given a rest length, then extended
 * to the dummies below each bone. Bridge dummies may then be added to ModifyBones between
 * constrained ends. The per-step correction reads only these indices and lengths, so the asset
 * data and the bones with their locations must be in place before InitBoneConstraints runs.
 */
#include "AnimNode_BounzelPhysics.h"

#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsStats.h"
#include "BounzelPhysicsTolerances.h"

namespace BounzelPhysics::Constraints
{
	// Keeps coincident ends from being bridged when both collision radii are zero.
	constexpr float MinBridgeGap = 1e-4f;

	// Compliance of each preset, Concrete to Fat; a value past the end reads Fat's.
	constexpr float Compliance[] = {4e-11f, 1.6e-10f, 1e-9f, 2e-9f, 1e-7f, 2e-5f, 1e-4f};

	float GetCompliance(EXPBDComplianceType Type)
	{
		return Compliance[FMath::Min(static_cast<int32>(Type), static_cast<int32>(UE_ARRAY_COUNT(Compliance)) - 1)];
	}

	bool IsTipDummy(const FBounzelPhysicsModifyBone& Bone)
	{
		return Bone.bDummy && !Bone.bInterBoneDummy;
	}

	// The first child of Bone that passes Predicate, or INDEX_NONE.
	template <typename TPredicate>
	int32 FindFirstChild(const TArray<FBounzelPhysicsModifyBone>& Bones, const FBounzelPhysicsModifyBone& Bone,
		TPredicate Predicate)
	{
		for (const int32 ChildIndex : Bone.ChildIndices)
		{
			if (Bones.IsValidIndex(ChildIndex) && Predicate(Bones[ChildIndex]))
			{
				return ChildIndex;
			}
		}
		return INDEX_NONE;
	}

	// The inter-bone dummies below a bone, first child first, closed by the tip dummy below the last of them.
	void CollectDummyChain(const TArray<FBounzelPhysicsModifyBone>& Bones, int32 BoneIndex, TArray<int32>& OutChain)
	{
		OutChain.Reset();
		const auto IsInterBoneDummy = [](const FBounzelPhysicsModifyBone& Child) { return Child.bInterBoneDummy; };
		// Walks one level down per turn. A bone over D1, D2 and a tip gives [D1, D2, Tip]; a bone
		// without inter-bone dummies gives an empty chain even if it has a tip, which is why
		// InitBoneConstraints pairs direct tips separately.
		for (int32 Next = FindFirstChild(Bones, Bones[BoneIndex], IsInterBoneDummy); Next != INDEX_NONE;
			Next = FindFirstChild(Bones, Bones[Next], IsInterBoneDummy))
		{
			OutChain.Add(Next);
		}
		if (!OutChain.IsEmpty())
		{
			const int32 Tip = FindFirstChild(Bones, Bones[OutChain.Last()], IsTipDummy);
			if (Tip != INDEX_NONE)
			{
				OutChain.Add(Tip);
			}
		}
	}

	// The rest length is the current distance, so the new constraint starts with no error. Bone
	// names stay unset because the later passes use the indices.
	FModifyBoneConstraint MakeDummyConstraint(const TArray<FBounzelPhysicsModifyBone>& Bones, int32 Index1,
		int32 Index2, bool bExcludeFromSubdivision)
	{
		FModifyBoneConstraint Constraint;
		Constraint.ModifyBoneIndex1 = Index1;
		Constraint.ModifyBoneIndex2 = Index2;
		Constraint.Length = static_cast<float>(FVector::Distance(Bones[Index1].Location, Bones[Index2].Location));
		Constraint.bIsDummy = true;
		Constraint.bExcludeFromSubdivision = bExcludeFromSubdivision;
		return Constraint;
	}
}

void FAnimNode_BounzelPhysics::ApplyBoneConstraintDataAsset(const FBoneContainer& BoneContainer)
{
	// Emptied before the asset is checked, so clearing the asset also drops the constraints it
	// supplied.
	BoneConstraintsData.Empty();
	if (!BoneConstraintsDataAsset)
	{
		return;
	}
	BoneConstraintsData = BoneConstraintsDataAsset->GenerateBoneConstraints();
	for (FModifyBoneConstraint& Constraint : BoneConstraintsData)
	{
		Constraint.Bone1.Initialize(BoneContainer);
		Constraint.Bone2.Initialize(BoneContainer);
	}
}

void FAnimNode_BounzelPhysics::InitBoneConstraints()
{
	using namespace BounzelPhysics::Constraints;
	MergedBoneConstraints.Reset();
	MergedBoneConstraints.Append(BoneConstraints);
	MergedBoneConstraints.Append(BoneConstraintsData);

	// Collected apart from MergedBoneConstraints, since appending to an array while a range loop
	// walks it would invalidate the loop's references.
	TArray<FModifyBoneConstraint> DummyConstraints;
	TArray<int32> ChainBelow1;
	TArray<int32> ChainBelow2;
	for (FModifyBoneConstraint& Constraint : MergedBoneConstraints)
	{
		// A bone without a name matches nothing (dummies carry no name): such a constraint is ignored.
		Constraint.ModifyBoneIndex1 = FindModifyBoneIndex(Constraint.Bone1.BoneName);
		// The constraint stays in the list; the INDEX_NONE makes the bridging and correction
		// passes skip it.
		if (Constraint.ModifyBoneIndex1 == INDEX_NONE)
		{
			continue;
		}
		Constraint.ModifyBoneIndex2 = FindModifyBoneIndex(Constraint.Bone2.BoneName);
		if (Constraint.ModifyBoneIndex2 == INDEX_NONE)
		{
			continue;
		}
		const FBounzelPhysicsModifyBone& Bone1 = ModifyBones[Constraint.ModifyBoneIndex1];
		const FBounzelPhysicsModifyBone& Bone2 = ModifyBones[Constraint.ModifyBoneIndex2];
		Constraint.Length = static_cast<float>(FVector::Distance(Bone1.Location, Bone2.Location));
		if (!bAutoAddChildDummyBoneConstraint)
		{
			continue;
		}

		const int32 Tip1 = FindFirstChild(ModifyBones, Bone1, IsTipDummy);
		const int32 Tip2 = FindFirstChild(ModifyBones, Bone2, IsTipDummy);
		if (Tip1 != INDEX_NONE && Tip2 != INDEX_NONE)
		{
			DummyConstraints.Add(MakeDummyConstraint(ModifyBones, Tip1, Tip2, Constraint.bExcludeFromSubdivision));
		}
		CollectDummyChain(ModifyBones, Constraint.ModifyBoneIndex1, ChainBelow1);
		CollectDummyChain(ModifyBones, Constraint.ModifyBoneIndex2, ChainBelow2);
		// Pairs go by depth, whatever the kind of dummy: [D1, Tip] against [E1, E2, Tip] gives D1
		// with E1 and Tip with E2, and the deeper rest of the longer chain stays unpaired.
		const int32 Pairs = FMath::Min(ChainBelow1.Num(), ChainBelow2.Num());
		for (int32 Pair = 0; Pair < Pairs; ++Pair)
		{
			DummyConstraints.Add(MakeDummyConstraint(ModifyBones, ChainBelow1[Pair], ChainBelow2[Pair],
				Constraint.bExcludeFromSubdivision));
		}
	}
	// Appended before bridging, so that dummy constraints get bridges as well.
	MergedBoneConstraints.Append(DummyConstraints);
	InsertBridgeDummiesForConstraints();
}

void FAnimNode_BounzelPhysics::InsertBridgeDummiesForConstraints()
{
	using namespace BounzelPhysics::Constraints;
	const int32 Count = BoneConstraintSubdivisionCount;
	if (Count < 1)
	{
		return;
	}
	const FRichCurve* RadiusCurve = RadiusCurveData.GetRichCurveConst();
	for (const FModifyBoneConstraint& Constraint : MergedBoneConstraints)
	{
		const int32 IndexA = Constraint.ModifyBoneIndex1;
		const int32 IndexB = Constraint.ModifyBoneIndex2;
		if (Constraint.bExcludeFromSubdivision || !ModifyBones.IsValidIndex(IndexA)
			|| !ModifyBones.IsValidIndex(IndexB))
		{
			continue;
		}
		// Copies: appending the bridges reallocates ModifyBones.
		const FBounzelPhysicsModifyBone EndA = ModifyBones[IndexA];
		const FBounzelPhysicsModifyBone EndB = ModifyBones[IndexB];
		const float Length = static_cast<float>(FVector::Distance(EndA.Location, EndB.Location));
		// A curve without keys evaluates to 1, leaving the plain radius; negative values count as
		// 0. A curve value of 0.5 with a radius of 4 gives 2.
		const float RadiusA =
			FMath::Max(RadiusCurve->Eval(EndA.LengthRateFromRoot, 1.0f), 0.0f) * PhysicsSettings.Radius;
		const float RadiusB =
			FMath::Max(RadiusCurve->Eval(EndB.LengthRateFromRoot, 1.0f), 0.0f) * PhysicsSettings.Radius;
		// The two collision spheres already meet: nothing can pass between them.
		if (Length <= FMath::Max(RadiusA + RadiusB, MinBridgeGap))
		{
			continue;
		}
		for (int32 Step = 1; Step <= Count; ++Step)
		{
			// Dividing by Count + 1 leaves out both ends: a count of 3 gives 0.25, 0.5 and 0.75.
			const float Alpha = static_cast<float>(Step) / static_cast<float>(Count + 1);
			FBounzelPhysicsModifyBone Bridge;
			Bridge.bDummy = true;
			Bridge.bBridgeDummy = true;
			Bridge.InterBoneRealParentIndex = IndexA;
			Bridge.InterBoneRealChildIndex = IndexB;
			Bridge.InterBoneAlpha = Alpha;
			// Previous and current locations are equal, so a bridge starts without apparent
			// motion.
			Bridge.Location = Bridge.PrevLocation = Bridge.PoseLocation =
				FMath::Lerp(EndA.Location, EndB.Location, static_cast<double>(Alpha));
			Bridge.PrevRotation = Bridge.PoseRotation =
				FQuat::Slerp_NotNormalized(EndA.PrevRotation, EndB.PrevRotation, Alpha).GetNormalized();
			Bridge.PoseScale = FMath::Lerp(EndA.PoseScale, EndB.PoseScale, static_cast<double>(Alpha));
			Bridge.BoneLength = Length / static_cast<float>(Count + 1);
			// The plain mean, not weighted by Alpha: every bridge of one constraint gets the same
			// rate, and likewise the same radius below.
			Bridge.LengthRateFromRoot = (EndA.LengthRateFromRoot + EndB.LengthRateFromRoot) * 0.5f;
			Bridge.PhysicsSettings = EndA.PhysicsSettings;
			// Already scaled by the curve at both ends: radii of 2 and 4 give 3.
			Bridge.PhysicsSettings.Radius = (RadiusA + RadiusB) * 0.5f;
			// Taken before the append, so it equals the slot the bridge will occupy.
			Bridge.Index = ModifyBones.Num();
			ModifyBones.Add(MoveTemp(Bridge));
		}
	}
}

// Corrects the constraints one after another in list order, each seeing the locations its
// predecessors moved, so the order affects the result.
void FAnimNode_BounzelPhysics::AdjustByBoneConstraints()
{
	using namespace BounzelPhysics::Constraints;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_AdjustByBoneConstraint);
	// The floor keeps the division by the squared step time finite.
	const float StepTime = FMath::Max(GetStepDeltaTime(), BounzelPhysics::MinStepTime);
	const float StepTimeSquared = StepTime * StepTime;
	for (FModifyBoneConstraint& Constraint : MergedBoneConstraints)
	{
		if (Constraint.Length <= 0.0f || !ModifyBones.IsValidIndex(Constraint.ModifyBoneIndex1)
			|| !ModifyBones.IsValidIndex(Constraint.ModifyBoneIndex2))
		{
			continue;
		}
		FVector& Location1 = ModifyBones[Constraint.ModifyBoneIndex1].Location;
		FVector& Location2 = ModifyBones[Constraint.ModifyBoneIndex2].Location;
		const FVector Delta = Location2 - Location1;
		const float Distance = static_cast<float>(Delta.Size());
		// Coincident ends give no direction to push along, and the division below would fail.
		if (Distance == 0.0f)
		{
			continue;
		}
		const float Alpha = GetCompliance(
			Constraint.bOverrideCompliance ? Constraint.ComplianceType : BoneConstraintGlobalComplianceType);
		// Compliance 1e-4 over a squared step of 1e-4 gives 1. With a distance of 12, a length of
		// 10 and Lambda 0, DeltaLambda is 2 / 3: each end moves 0.667 inwards and the distance
		// becomes 10.667. With a compliance near 0, each end takes about half the error.
		const float ScaledCompliance = Alpha / StepTimeSquared;
		// Both ends have unit inverse mass, whatever kind of bone they are.
		const float DeltaLambda =
			(Distance - Constraint.Length - ScaledCompliance * Constraint.Lambda) / (ScaledCompliance + 2.0f);
		const FVector Correction = Delta / Distance * DeltaLambda;
		Location1 += Correction;
		Location2 -= Correction;
		// The running total feeds the next call's correction. In the example above the remaining
		// error of 0.667 is cancelled by Lambda, so a repeat moves nothing; without the total,
		// repeated calls would make the constraint ever stiffer.
		Constraint.Lambda += DeltaLambda;
	}
}
