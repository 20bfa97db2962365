#include "AnimNode_BounzelPhysics.h"

#include "AnimationRuntime.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "BounzelPhysicsSameBits.h"
#include "BounzelPhysicsStats.h"
#include "PhysicsEngine/PhysicsAsset.h"

#include <limits>

FORCEINLINE FAnimNode_BounzelPhysics::FStepSphere::FStepSphere(const FSphericalLimit& Limit)
	: Center(Limit.Location), Radius(Limit.Radius), bOuter(Limit.LimitType == ESphericalLimitType::Outer)
{
}

FORCEINLINE FAnimNode_BounzelPhysics::FStepCapsule::FStepCapsule(const FCapsuleLimit& Limit)
	: Radius(Limit.Radius), Length(Limit.Length), Rotation(Limit.Rotation), Location(Limit.Location)
{
	const FVector HalfAxis = Limit.GetAxis() * (Limit.Length * 0.5f);
	SegmentStart = Limit.Location + HalfAxis;
	SegmentEnd = Limit.Location - HalfAxis;
	Segment = SegmentEnd - SegmentStart;
	SegmentLengthSquared = Segment | Segment;
}

namespace BounzelPhysics::Collision
{
	// A bone centre this close to a limit's centre or axis has no direction to be pushed along.
	constexpr double DirectionTolerance = 1e-4;

	bool IsEffective(const FSphericalLimit& Limit)
	{
		return Limit.bEnable && Limit.Radius > 0.0f;
	}

	bool IsEffective(const FCapsuleLimit& Limit)
	{
		return Limit.bEnable && Limit.Radius > 0.0f && Limit.Length > 0.0f;
	}

	// What a step limit's box is built from: equal values, whatever their bits, give the same box.
	FORCEINLINE bool IsSameForBoxes(const FAnimNode_BounzelPhysics::FStepSphere& A,
		const FAnimNode_BounzelPhysics::FStepSphere& B)
	{
		return A.Center == B.Center && A.Radius == B.Radius && A.bOuter == B.bOuter;
	}

	FORCEINLINE bool IsSameForBoxes(const FAnimNode_BounzelPhysics::FStepCapsule& A,
		const FAnimNode_BounzelPhysics::FStepCapsule& B)
	{
		return A.SegmentStart == B.SegmentStart && A.SegmentEnd == B.SegmentEnd && A.Segment == B.Segment
			&& A.Radius == B.Radius;
	}

	// Whether the step limit was taken from these very values: it then stands as it is, for its box too.
	FORCEINLINE bool IsTakenFrom(const FAnimNode_BounzelPhysics::FStepSphere& Sphere, const FSphericalLimit& Limit)
	{
		return (GetDifferingBits(Sphere.Center, Limit.Location) | GetDifferingBits(Sphere.Radius, Limit.Radius)) == 0
			&& Sphere.bOuter == (Limit.LimitType == ESphericalLimitType::Outer);
	}

	FORCEINLINE bool IsTakenFrom(const FAnimNode_BounzelPhysics::FStepCapsule& Capsule, const FCapsuleLimit& Limit)
	{
		return (GetDifferingBits(Capsule.Location, Limit.Location) | GetDifferingBits(Capsule.Rotation, Limit.Rotation)
				   | GetDifferingBits(Capsule.Radius, Limit.Radius) | GetDifferingBits(Capsule.Length, Limit.Length))
			== 0;
	}

	// A step's limits written over the last step's, noting whether any differs from the one it replaces as its box sees
	// it: when none does, the last step's boxes hold for this one.
	template <typename TStepLimit>
	struct TStepLimitGathering
	{
		TArray<TStepLimit>& StepLimits;
		int32 Num = 0;
		bool bMoved = false;

		explicit TStepLimitGathering(TArray<TStepLimit>& InStepLimits) : StepLimits(InStepLimits) {}

		// Counts in locals, which the writes to the step limits cannot change. Inline: a step gathers from each of the
		// node's arrays, most of them empty.
		template <typename TLimit>
		FORCEINLINE void Gather(const TArray<TLimit>& Limits)
		{
			int32 Taken = Num;
			const int32 NumSlots = StepLimits.Num();
			for (const TLimit& Limit : Limits)
			{
				if (!IsEffective(Limit))
				{
					continue;
				}
				if (Taken < NumSlots)
				{
					TStepLimit& Slot = StepLimits.GetData()[Taken];
					if (!IsTakenFrom(Slot, Limit))
					{
						const TStepLimit StepLimit(Limit);
						bMoved |= !IsSameForBoxes(Slot, StepLimit);
						Slot = StepLimit;
					}
				}
				else
				{
					StepLimits.Emplace(Limit);
					bMoved = true;
				}
				++Taken;
			}
			Num = Taken;
		}

		// Drops the last step's limits beyond this step's.
		void Finish()
		{
			if (Num < StepLimits.Num())
			{
				StepLimits.RemoveAt(Num, StepLimits.Num() - Num, EAllowShrinking::No);
				bMoved = true;
			}
		}
	};

	using FStepLimitBox = FAnimNode_BounzelPhysics::FStepLimitBox;

	// A bone is tested against each step limit's box before the limit itself: the box test is cheaper than a
	// push-out's own, and a bone is clear of most limits of a chain.
	// Coordinates and radii below these keep every product and square of the push-outs finite, so that a bone far from
	// a limit by the numbers is also far by the tests; beyond them nothing is passed over.
	constexpr double ModestCoordinate = 1e150;
	constexpr double ModestRadius = 1e18;
	// The relative margin over the contact distance that covers the rounding of the push-outs' tests.
	constexpr double ReachScale = 1.01;

	// The sum is modest only when every coordinate is (and NaN fails): one test instead of three.
	FORCEINLINE bool IsModest(const FVector& Vector)
	{
		return FMath::Abs(Vector.X) + FMath::Abs(Vector.Y) + FMath::Abs(Vector.Z) < ModestCoordinate;
	}

	// A step limit's box, its radius and the sums that show whether it can be passed over: the sums of the
	// coordinates' and of the radii's sizes, which a NaN or an infinity makes non-finite. The sum of the coordinates
	// also sizes the slack for the rounding of a closest point on a capsule's axis, which grows with them.
	struct FStepLimitBoxBuilder
	{
		FVector Min = FVector(UE_DOUBLE_BIG_NUMBER);
		FVector Max = FVector(-UE_DOUBLE_BIG_NUMBER);
		double CoordinateSum = 0.0;
		double RadiusSum = 0.0;
		float MaxRadius = 0.0f;
		bool bOnlyOuter = true;

		// A NaN leaves the box as it may, as it also makes the limit one that is never passed over; written so that
		// each bound is a single instruction.
		FORCEINLINE void AddPoint(const FVector& Point)
		{
			Min = FVector(Point.X < Min.X ? Point.X : Min.X, Point.Y < Min.Y ? Point.Y : Min.Y,
				Point.Z < Min.Z ? Point.Z : Min.Z);
			Max = FVector(Point.X > Max.X ? Point.X : Max.X, Point.Y > Max.Y ? Point.Y : Max.Y,
				Point.Z > Max.Z ? Point.Z : Max.Z);
			CoordinateSum += FMath::Abs(Point.X) + FMath::Abs(Point.Y) + FMath::Abs(Point.Z);
		}

		FORCEINLINE void AddRadius(float Radius)
		{
			MaxRadius = Radius > MaxRadius ? Radius : MaxRadius;
			RadiusSum += FMath::Abs(Radius);
		}

		FORCEINLINE void Add(const FAnimNode_BounzelPhysics::FStepSphere& Sphere)
		{
			AddPoint(Sphere.Center);
			AddRadius(Sphere.Radius);
			bOnlyOuter &= Sphere.bOuter;
		}

		// The box of a capsule's axis holds every closest point on it.
		FORCEINLINE void Add(const FAnimNode_BounzelPhysics::FStepCapsule& Capsule)
		{
			AddPoint(Capsule.SegmentStart);
			AddPoint(Capsule.SegmentEnd);
			CoordinateSum +=
				FMath::Abs(Capsule.Segment.X) + FMath::Abs(Capsule.Segment.Y) + FMath::Abs(Capsule.Segment.Z);
			AddRadius(Capsule.Radius);
		}

		void Finish(FStepLimitBox& Box) const
		{
			// The bone's own radius, with the same margin, is added by the test.
			const double Reach = MaxRadius * ReachScale + 0.01 + 1e-9 * CoordinateSum;
			Box.Center = (Min + Max) * 0.5;
			// Written so that NaN fails.
			const bool bCanSkip = bOnlyOuter && CoordinateSum < ModestCoordinate && RadiusSum < ModestRadius;
			Box.HalfSize =
				bCanSkip ? (Max - Min) * 0.5 + FVector(Reach) : FVector(std::numeric_limits<double>::infinity());
		}
	};

	// The boxes of the node's own limits, then of the shared ones, built again only when the limits moved or were
	// split otherwise.
	template <typename TStepLimit>
	void UpdateStepBoxes(const TStepLimitGathering<TStepLimit>& Gathering, int32 NumOwn, int32& InOutNumOwn,
		TArray<FStepLimitBox>& Boxes)
	{
		if (!Gathering.bMoved && NumOwn == InOutNumOwn)
		{
			return;
		}
		InOutNumOwn = NumOwn;
		Boxes.Reset();
		const TStepLimit* const Limits = Gathering.StepLimits.GetData();
		for (int32 Index = 0; Index < Gathering.Num; ++Index)
		{
			FStepLimitBoxBuilder Builder;
			Builder.Add(Limits[Index]);
			Builder.Finish(Boxes.AddDefaulted_GetRef());
		}
	}

	// The bone radius's part of the reach of the box tests, taken once per bone: infinite, so that no box is
	// passed over, for a radius too large (or NaN).
	FORCEINLINE double GetRadiusReach(float BoneRadius)
	{
		const double Size = FMath::Abs(BoneRadius);
		// Written so that NaN fails.
		return Size < ModestRadius ? Size * ReachScale : std::numeric_limits<double>::infinity();
	}

	// The reach of the box tests for a bone at Location: infinite, so that no box is passed over, for a place
	// beyond modest coordinates (or not finite). Taken again whenever a push-out moved the bone.
	FORCEINLINE double GetBoneReach(const FVector& Location, double RadiusReach)
	{
		return IsModest(Location) ? RadiusReach : std::numeric_limits<double>::infinity();
	}

	// Whether the bone is farther from the box's limit than it could touch, with a wide margin over the
	// rounding of the tests this stands for. An infinite reach or half size is never passed (nor is a NaN): neither
	// needs a test of its own.
	FORCEINLINE bool IsClearOf(const FStepLimitBox& Box, const FVector& Location, double BoneReach)
	{
		return FMath::Abs(Location.X - Box.Center.X) - BoneReach > Box.HalfSize.X
			|| FMath::Abs(Location.Y - Box.Center.Y) - BoneReach > Box.HalfSize.Y
			|| FMath::Abs(Location.Z - Box.Center.Z) - BoneReach > Box.HalfSize.Z;
	}

	// Moves Location out of (outer) or into (inner) the sphere; the root is taken only for a bone in contact, as most
	// bones are clear of most limits. True when Location was written.
	FORCEINLINE bool PushOutOfSphere(FVector& Location, float BoneRadius,
		const FAnimNode_BounzelPhysics::FStepSphere& Sphere)
	{
		const FVector Offset = Location - Sphere.Center;
		const double DistanceSquared = Offset.SizeSquared();
		if (Sphere.bOuter)
		{
			const float ContactRadius = BoneRadius + Sphere.Radius;
			if (DistanceSquared > FMath::Square(ContactRadius))
			{
				return false;
			}
			const double Distance = FMath::Sqrt(DistanceSquared);
			if (Distance <= DirectionTolerance)
			{
				return false;
			}
			Location += Offset / Distance * (ContactRadius - Distance);
			return true;
		}
		const float InnerRadius = FMath::Max(Sphere.Radius - BoneRadius, 0.0f);
		if (DistanceSquared < FMath::Square(InnerRadius))
		{
			return false;
		}
		const double Distance = FMath::Sqrt(DistanceSquared);
		Location = Distance > DirectionTolerance ? Sphere.Center + Offset / Distance * InnerRadius : Sphere.Center;
		return true;
	}

	// Moves Location out of the capsule, from the closest point of its axis; the closest point is found once, for the
	// test and the push alike. True when Location was written.
	FORCEINLINE bool PushOutOfCapsule(FVector& Location, float BoneRadius,
		const FAnimNode_BounzelPhysics::FStepCapsule& Capsule)
	{
		const float ContactRadius = BoneRadius + Capsule.Radius;
		// FMath::ClosestPointOnSegment, with the segment and its squared length taken once per step.
		const double Dot1 = (Location - Capsule.SegmentStart) | Capsule.Segment;
		const FVector ClosestPoint = Dot1 <= 0.0 ? Capsule.SegmentStart
			: Capsule.SegmentLengthSquared <= Dot1
			? Capsule.SegmentEnd
			: Capsule.SegmentStart + Capsule.Segment * (Dot1 / Capsule.SegmentLengthSquared);
		if ((Location - ClosestPoint).SizeSquared() >= FMath::Square(ContactRadius))
		{
			return false;
		}
		FVector Direction = (Location - ClosestPoint).GetSafeNormal();
		if (Direction.IsNearlyZero(DirectionTolerance))
		{
			// On the axis: out along the capsule's local X.
			Direction = Capsule.Rotation.RotateVector(FVector::ForwardVector);
		}
		Location = ClosestPoint + Direction * ContactRadius;
		return true;
	}

	// The driving bone's component-space transform in the bone's own space: it depends on that transform alone, so
	// the limits on one bone share it until the bone moves.
	const FTransform& GetDrivingBoneSpace(TArray<FCollisionLimitBoneSpace>& BoneSpaces, FCompactPoseBoneIndex BoneIndex,
		FComponentSpacePoseContext& Output, const FTransform& ComponentTransform)
	{
		if (!BoneSpaces.IsValidIndex(BoneIndex.GetInt()))
		{
			BoneSpaces.SetNum(Output.Pose.GetPose().GetNumBones());
		}
		FCollisionLimitBoneSpace& Entry = BoneSpaces[BoneIndex.GetInt()];
		const FTransform& ComponentSpace = Output.Pose.GetComponentSpaceTransform(BoneIndex);
		if (!Entry.bTaken || !IsSameBits(Entry.ComponentSpace, ComponentSpace))
		{
			Entry.ComponentSpace = ComponentSpace;
			Entry.BoneSpace = ComponentSpace;
			FAnimationRuntime::ConvertCSTransformToBoneSpace(ComponentTransform, Output.Pose, Entry.BoneSpace,
				BoneIndex, BCS_BoneSpace);
			Entry.bTaken = true;
		}
		return Entry.BoneSpace;
	}

	// The limit's offset applied in its driving bone's frame, as a component-space transform.
	FTransform GetOffsetTransformOnBone(const FCollisionLimitBase& Limit, TArray<FCollisionLimitBoneSpace>& BoneSpaces,
		FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform)
	{
		const FCompactPoseBoneIndex BoneIndex = Limit.DrivingBone.GetCompactPoseIndex(BoneContainer);
		FTransform Transform = GetDrivingBoneSpace(BoneSpaces, BoneIndex, Output, ComponentTransform);
		Transform.SetRotation(Limit.GetOffsetQuaternion() * Transform.GetRotation());
		Transform.SetTranslation(Transform.GetTranslation() + Limit.OffsetLocation);
		FAnimationRuntime::ConvertBoneSpaceTransformToCS(ComponentTransform, Output.Pose, Transform, BoneIndex,
			BCS_BoneSpace);
		return Transform;
	}

	// The space limits are placed in: the simulation space and, outside component space, the transform into it.
	struct FPlacementSpace
	{
		EBounzelPhysicsSimulationSpace SimulationSpace;
		FTransform ComponentToSimulation;
		TArray<FCollisionLimitBoneSpace>& DrivingBoneSpaces;
	};

	// A placement depends on nothing but the driving bone's component-space transform, the offsets and the space.
	FORCEINLINE bool IsPlacedFrom(const FCollisionLimitPlacement& Placement, const FTransform& DrivingBoneTransform,
		const FCollisionLimitBase& Limit, const FPlacementSpace& Space)
	{
		const uint64 Difference = GetDifferingBits(Placement.DrivingBoneTransform, DrivingBoneTransform)
			| GetDifferingBits(Placement.OffsetLocation, Limit.OffsetLocation)
			| GetDifferingBits(Placement.OffsetRotation, Limit.OffsetRotation);
		return Placement.bTaken && Difference == 0 && Placement.SimulationSpace == Space.SimulationSpace
			&& (Space.SimulationSpace == EBounzelPhysicsSimulationSpace::ComponentSpace
				|| IsSameBits(Placement.ComponentToSimulation, Space.ComponentToSimulation));
	}

	// Works the placement out from the driving bone and keeps what it was worked out from.
	void PlaceAnew(const FAnimNode_BounzelPhysics& Node, FCollisionLimitBase& Limit,
		const FTransform& DrivingBoneTransform, FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer,
		const FTransform& ComponentTransform, const FPlacementSpace& Space)
	{
		const FTransform Transform = Node.ConvertSimulationSpaceTransform(Output,
			EBounzelPhysicsSimulationSpace::ComponentSpace, Space.SimulationSpace,
			GetOffsetTransformOnBone(Limit, Space.DrivingBoneSpaces, Output, BoneContainer, ComponentTransform));
		FCollisionLimitPlacement& Placement = Limit.Placement;
		Placement.DrivingBoneTransform = DrivingBoneTransform;
		Placement.OffsetLocation = Limit.OffsetLocation;
		Placement.OffsetRotation = Limit.OffsetRotation;
		Placement.SimulationSpace = Space.SimulationSpace;
		Placement.ComponentToSimulation = Space.ComponentToSimulation;
		Placement.Location = Transform.GetTranslation();
		Placement.Rotation = Transform.GetRotation();
		Placement.bTaken = true;
	}

	// Places spheres, capsules or boxes: each on its driving bone when that bone is evaluable, disabled otherwise. The
	// same inputs as at a limit's last placement give its result again; other inputs are worked out as ever.
	template <typename TLimit>
	void PlaceOnDrivingBones(const FAnimNode_BounzelPhysics& Node, TArray<TLimit>& Limits,
		FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform,
		const FPlacementSpace& Space)
	{
		for (TLimit& Limit : Limits)
		{
			if (!Limit.DrivingBone.IsValidToEvaluate(BoneContainer))
			{
				Limit.bEnable = false;
				continue;
			}
			const FTransform& DrivingBoneTransform =
				Output.Pose.GetComponentSpaceTransform(Limit.DrivingBone.GetCompactPoseIndex(BoneContainer));
			if (!IsPlacedFrom(Limit.Placement, DrivingBoneTransform, Limit, Space))
			{
				PlaceAnew(Node, Limit, DrivingBoneTransform, Output, BoneContainer, ComponentTransform, Space);
			}
			Limit.Location = Limit.Placement.Location;
			Limit.Rotation = Limit.Placement.Rotation;
			Limit.bEnable = true;
		}
	}

	// A run of step limits and their boxes, as raw data: the bounds are those of the arrays, and this is the innermost
	// loop of a step.
	template <typename TStepLimit>
	struct TStepLimitRange
	{
		const TStepLimit* Limits;
		const FStepLimitBox* Boxes;
		int32 Num;

		TStepLimitRange(const TArray<TStepLimit>& InLimits, const TArray<FStepLimitBox>& InBoxes, int32 First,
			int32 End)
			: Limits(InLimits.GetData() + First), Boxes(InBoxes.GetData() + First), Num(End - First)
		{
		}

		// The node's own limits, which come first, or the shared ones after them.
		static TStepLimitRange Of(const TArray<TStepLimit>& InLimits, const TArray<FStepLimitBox>& Boxes, int32 NumOwn,
			bool bShared)
		{
			return bShared ? TStepLimitRange(InLimits, Boxes, NumOwn, Boxes.Num())
						   : TStepLimitRange(InLimits, Boxes, 0, NumOwn);
		}
	};

	// Pushes Location out of the limits in their order, passing over those whose box it is clear of.
	template <typename TStepLimit>
	FORCEINLINE void PushOutByBoxes(FVector& Location, float BoneRadius, double RadiusReach, double& InOutBoneReach,
		const TStepLimitRange<TStepLimit>& Range, bool (*PushOut)(FVector&, float, const TStepLimit&))
	{
		for (int32 Index = 0; Index < Range.Num; ++Index)
		{
			if (!IsClearOf(Range.Boxes[Index], Location, InOutBoneReach)
				&& PushOut(Location, BoneRadius, Range.Limits[Index]))
			{
				InOutBoneReach = GetBoneReach(Location, RadiusReach);
			}
		}
	}

	// The step spheres, then capsules, of the ranges for one bone.
	FORCEINLINE void PushOutOfStepSpheresAndCapsules(FBounzelPhysicsModifyBone& Bone,
		const TStepLimitRange<FAnimNode_BounzelPhysics::FStepSphere>& Spheres,
		const TStepLimitRange<FAnimNode_BounzelPhysics::FStepCapsule>& Capsules)
	{
		const float BoneRadius = Bone.PhysicsSettings.Radius;
		const double RadiusReach = GetRadiusReach(BoneRadius);
		FVector Location = Bone.Location;
		double BoneReach = GetBoneReach(Location, RadiusReach);
		PushOutByBoxes(Location, BoneRadius, RadiusReach, BoneReach, Spheres, PushOutOfSphere);
		PushOutByBoxes(Location, BoneRadius, RadiusReach, BoneReach, Capsules, PushOutOfCapsule);
		Bone.Location = Location;
	}

	template <typename TLimit>
	void RemoveLimitsOfSource(TArray<TLimit>& Limits, ECollisionSourceType SourceType)
	{
		Limits.RemoveAll([SourceType](const TLimit& Limit) { return Limit.SourceType == SourceType; });
	}

	// Copies of the asset's limits are stamped as the asset's, whatever the asset says, so that the next refill removes them.
	template <typename TLimit>
	void AppendDataAssetLimits(TArray<TLimit>& Limits, const TArray<TLimit>& AssetLimits)
	{
		const int32 FirstNew = Limits.Num();
		Limits.Append(AssetLimits);
		for (int32 Index = FirstNew; Index < Limits.Num(); ++Index)
		{
			Limits[Index].SourceType = ECollisionSourceType::DataAsset;
		}
	}

	template <typename TLimit>
	void InitializeDrivingBones(TArray<TLimit>& Limits, const FBoneContainer& BoneContainer)
	{
		for (TLimit& Limit : Limits)
		{
			Limit.DrivingBone.Initialize(BoneContainer);
		}
	}

	template <typename TLimit>
	TLimit& AddPhysicsAssetLimit(TArray<TLimit>& Limits, const FBoneReference& DrivingBone, const FVector& Center)
	{
		TLimit& Limit = Limits.AddDefaulted_GetRef();
		Limit.DrivingBone = DrivingBone;
		Limit.OffsetLocation = Center;
		Limit.SourceType = ECollisionSourceType::PhysicsAsset;
		return Limit;
	}

	// The push direction of a bone whose centre coincides with the box centre: towards the nearest face, X winning every
	// tie and Y winning a tie with Z.
	FVector GetNearestFaceDirection(const FVector& LocalPosition, const FVector& HalfSize)
	{
		const FVector FaceDistance = HalfSize - LocalPosition.GetAbs();
		const auto Sign = [](double Value) { return Value >= 0.0 ? 1.0 : -1.0; };
		if (FaceDistance.X <= FaceDistance.Y && FaceDistance.X <= FaceDistance.Z)
		{
			return FVector(Sign(LocalPosition.X), 0.0, 0.0);
		}
		if (FaceDistance.Y > FaceDistance.Z)
		{
			return FVector(0.0, 0.0, Sign(LocalPosition.Z));
		}
		return FVector(0.0, Sign(LocalPosition.Y), 0.0);
	}

	double GetSquaredDistanceToBox(const FVector& LocalPosition, const FVector& HalfSize)
	{
		double DistanceSquared = 0.0;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			if (LocalPosition[Axis] < -HalfSize[Axis])
			{
				DistanceSquared += FMath::Square(LocalPosition[Axis] + HalfSize[Axis]);
			}
			else if (LocalPosition[Axis] > HalfSize[Axis])
			{
				DistanceSquared += FMath::Square(LocalPosition[Axis] - HalfSize[Axis]);
			}
		}
		return DistanceSquared;
	}
}

FTransform FAnimNode_BounzelPhysics::GetComponentToSimulation(FComponentSpacePoseContext& Output) const
{
	if (SimulationSpace == EBounzelPhysicsSimulationSpace::ComponentSpace)
	{
		return FTransform::Identity;
	}
	TOptional<FSimulationSpaceCache> Built;
	return GetSimulationSpaceCacheFor(Output, SimulationSpace, Built).ComponentSpace2SimSpace;
}

void FAnimNode_BounzelPhysics::UpdateSphericalLimits(TArray<FSphericalLimit>& Limits,
	FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdateSphericalLimit);
	// Nothing to place: the transform into the simulation space is not taken.
	if (Limits.IsEmpty())
	{
		return;
	}
	BounzelPhysics::Collision::PlaceOnDrivingBones(*this, Limits, Output, BoneContainer, ComponentTransform,
		{SimulationSpace, GetComponentToSimulation(Output), DrivingBoneSpaces});
}

void FAnimNode_BounzelPhysics::UpdateCapsuleLimits(TArray<FCapsuleLimit>& Limits, FComponentSpacePoseContext& Output,
	const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdateCapsuleLimit);
	// Nothing to place: the transform into the simulation space is not taken.
	if (Limits.IsEmpty())
	{
		return;
	}
	BounzelPhysics::Collision::PlaceOnDrivingBones(*this, Limits, Output, BoneContainer, ComponentTransform,
		{SimulationSpace, GetComponentToSimulation(Output), DrivingBoneSpaces});
}

void FAnimNode_BounzelPhysics::UpdateBoxLimits(TArray<FBoxLimit>& Limits, FComponentSpacePoseContext& Output,
	const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdateBoxLimit);
	// Nothing to place: the transform into the simulation space is not taken.
	if (Limits.IsEmpty())
	{
		return;
	}
	BounzelPhysics::Collision::PlaceOnDrivingBones(*this, Limits, Output, BoneContainer, ComponentTransform,
		{SimulationSpace, GetComponentToSimulation(Output), DrivingBoneSpaces});
}

void FAnimNode_BounzelPhysics::UpdatePlanerLimits(TArray<FPlanarLimit>& Limits, FComponentSpacePoseContext& Output,
	const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const
{
	for (FPlanarLimit& Limit : Limits)
	{
		SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdatePlanerLimit);
		FTransform ComponentSpaceTransform;
		if (Limit.DrivingBone.IsValidToEvaluate(BoneContainer))
		{
			ComponentSpaceTransform = BounzelPhysics::Collision::GetOffsetTransformOnBone(Limit, DrivingBoneSpaces,
				Output, BoneContainer, ComponentTransform);
		}
		else if (Limit.DrivingBone.BoneName != NAME_None)
		{
			Limit.bEnable = false;
			continue;
		}
		else
		{
			// A plane without a driving bone stands at its offsets in component space.
			ComponentSpaceTransform = FTransform(Limit.GetOffsetQuaternion(), Limit.OffsetLocation);
		}
		const FTransform Transform = ConvertSimulationSpaceTransform(Output,
			EBounzelPhysicsSimulationSpace::ComponentSpace, SimulationSpace, ComponentSpaceTransform);
		Limit.Location = Transform.GetTranslation();
		Limit.Rotation = Transform.GetRotation().GetNormalized();
		const FVector Normal = Limit.Rotation.RotateVector(FVector::UpVector);
		Limit.Plane = FPlane(Normal.X, Normal.Y, Normal.Z, Normal | Limit.Location);
		Limit.bEnable = true;
	}
}

void FAnimNode_BounzelPhysics::AdjustBySphereCollision(FBounzelPhysicsModifyBone& Bone,
	const TArray<FSphericalLimit>& Limits) const
{
	for (const FSphericalLimit& Limit : Limits)
	{
		if (BounzelPhysics::Collision::IsEffective(Limit))
		{
			BounzelPhysics::Collision::PushOutOfSphere(Bone.Location, Bone.PhysicsSettings.Radius, FStepSphere(Limit));
		}
	}
}

void FAnimNode_BounzelPhysics::AdjustByCapsuleCollision(FBounzelPhysicsModifyBone& Bone,
	const TArray<FCapsuleLimit>& Limits) const
{
	for (const FCapsuleLimit& Limit : Limits)
	{
		if (BounzelPhysics::Collision::IsEffective(Limit))
		{
			BounzelPhysics::Collision::PushOutOfCapsule(Bone.Location, Bone.PhysicsSettings.Radius,
				FStepCapsule(Limit));
		}
	}
}

void FAnimNode_BounzelPhysics::PrepareStepCollision(bool bUseShared)
{
	// A chain without spheres and capsules has none to gather.
	if (SphericalLimits.IsEmpty() && SphericalLimitsData.IsEmpty() && CapsuleLimits.IsEmpty()
		&& CapsuleLimitsData.IsEmpty()
		&& (!bUseShared || (SharedSphericalLimits.IsEmpty() && SharedCapsuleLimits.IsEmpty())))
	{
		ClearStepCollision();
		return;
	}
	GatherStepSpheresAndCapsules(bUseShared);
}

// Out of line: a chain without spheres and capsules, the most common, then takes none of its registers.
FORCENOINLINE void FAnimNode_BounzelPhysics::GatherStepSpheresAndCapsules(bool bUseShared)
{
	using namespace BounzelPhysics::Collision;
	TStepLimitGathering<FStepSphere> Spheres(StepSpheres);
	TStepLimitGathering<FStepCapsule> Capsules(StepCapsules);
	Spheres.Gather(SphericalLimits);
	Spheres.Gather(SphericalLimitsData);
	Capsules.Gather(CapsuleLimits);
	Capsules.Gather(CapsuleLimitsData);
	const int32 NumOwnSpheres = Spheres.Num;
	const int32 NumOwnCapsules = Capsules.Num;
	if (bUseShared)
	{
		Spheres.Gather(SharedSphericalLimits);
		Capsules.Gather(SharedCapsuleLimits);
	}
	Spheres.Finish();
	Capsules.Finish();
	UpdateStepBoxes(Spheres, NumOwnSpheres, NumOwnStepSpheres, StepSphereBoxes);
	UpdateStepBoxes(Capsules, NumOwnCapsules, NumOwnStepCapsules, StepCapsuleBoxes);
}

void FAnimNode_BounzelPhysics::AdjustByStepSpheresAndCapsules(FBounzelPhysicsModifyBone& Bone, bool bShared) const
{
	using namespace BounzelPhysics::Collision;
	PushOutOfStepSpheresAndCapsules(Bone,
		TStepLimitRange<FStepSphere>::Of(StepSpheres, StepSphereBoxes, NumOwnStepSpheres, bShared),
		TStepLimitRange<FStepCapsule>::Of(StepCapsules, StepCapsuleBoxes, NumOwnStepCapsules, bShared));
}

void FAnimNode_BounzelPhysics::AdjustBonesByOwnStepSpheresAndCapsules()
{
	using namespace BounzelPhysics::Collision;
	// A chain without its own spheres and capsules has nothing to walk.
	if (NumOwnStepSpheres == 0 && NumOwnStepCapsules == 0)
	{
		return;
	}
	const auto Spheres = TStepLimitRange<FStepSphere>::Of(StepSpheres, StepSphereBoxes, NumOwnStepSpheres, false);
	const auto Capsules = TStepLimitRange<FStepCapsule>::Of(StepCapsules, StepCapsuleBoxes, NumOwnStepCapsules, false);
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (!Bone.bSkipSimulate)
		{
			PushOutOfStepSpheresAndCapsules(Bone, Spheres, Capsules);
		}
	}
}

void FAnimNode_BounzelPhysics::AdjustByBoxCollision(FBounzelPhysicsModifyBone& Bone,
	const TArray<FBoxLimit>& Limits) const
{
	using namespace BounzelPhysics::Collision;
	const float BoneRadius = Bone.PhysicsSettings.Radius;
	for (const FBoxLimit& Limit : Limits)
	{
		if (!Limit.bEnable)
		{
			continue;
		}
		// A mirrored (negative) extent is the same box, as it is drawn.
		const FVector HalfSize = Limit.Extent.GetAbs();
		const FVector LocalPosition = Limit.Rotation.UnrotateVector(Bone.Location - Limit.Location);
		if (GetSquaredDistanceToBox(LocalPosition, HalfSize) > FMath::Square(BoneRadius))
		{
			continue;
		}
		const FVector Clamped = LocalPosition.ComponentMax(-HalfSize).ComponentMin(HalfSize);
		const FVector Outside = LocalPosition - Clamped;
		FVector Direction;
		if (!Outside.IsNearlyZero(DirectionTolerance))
		{
			if (Outside.Size() > BoneRadius)
			{
				continue;
			}
			Direction = Outside;
		}
		else if (!LocalPosition.IsNearlyZero(DirectionTolerance))
		{
			// Buried: pushed by the bone radius away from the box centre, which may leave it inside the box.
			Direction = LocalPosition;
		}
		else
		{
			Direction = GetNearestFaceDirection(LocalPosition, HalfSize);
		}
		Bone.Location = Limit.Location + Limit.Rotation.RotateVector(Clamped + Direction.GetSafeNormal() * BoneRadius);
	}
}

void FAnimNode_BounzelPhysics::AdjustByPlanerCollision(FBounzelPhysicsModifyBone& Bone,
	const TArray<FPlanarLimit>& Limits) const
{
	const float BoneRadius = Bone.PhysicsSettings.Radius;
	for (const FPlanarLimit& Limit : Limits)
	{
		if (!Limit.bEnable)
		{
			continue;
		}
		const FVector Normal(Limit.Plane.X, Limit.Plane.Y, Limit.Plane.Z);
		const FVector AlongNormal = Normal * ((Normal | Bone.Location) - Limit.Plane.W);
		FVector Crossing;
		const bool bContact = AlongNormal.SizeSquared() < FMath::Square(BoneRadius)
			|| FMath::SegmentPlaneIntersection(Bone.Location, Bone.PrevLocation, Limit.Plane, Crossing);
		if (bContact)
		{
			Bone.Location = Bone.Location - AlongNormal + Limit.Rotation.RotateVector(FVector::UpVector) * BoneRadius;
		}
	}
}

bool FAnimNode_BounzelPhysics::HasLimitsFromAssets() const
{
	return !SphericalLimitsData.IsEmpty() || !CapsuleLimitsData.IsEmpty() || !BoxLimitsData.IsEmpty()
		|| !PlanarLimitsData.IsEmpty();
}

void FAnimNode_BounzelPhysics::ApplyLimitsDataAsset(const FBoneContainer& BoneContainer)
{
	using namespace BounzelPhysics::Collision;
	// Without the asset and without limits taken from one there is nothing to take in or drop.
	if (!LimitsDataAsset && !HasLimitsFromAssets())
	{
		return;
	}
	RemoveLimitsOfSource(SphericalLimitsData, ECollisionSourceType::DataAsset);
	RemoveLimitsOfSource(CapsuleLimitsData, ECollisionSourceType::DataAsset);
	RemoveLimitsOfSource(BoxLimitsData, ECollisionSourceType::DataAsset);
	RemoveLimitsOfSource(PlanarLimitsData, ECollisionSourceType::DataAsset);
	if (!LimitsDataAsset)
	{
		return;
	}
	AppendDataAssetLimits(SphericalLimitsData, LimitsDataAsset->SphericalLimits);
	AppendDataAssetLimits(CapsuleLimitsData, LimitsDataAsset->CapsuleLimits);
	AppendDataAssetLimits(BoxLimitsData, LimitsDataAsset->BoxLimits);
	AppendDataAssetLimits(PlanarLimitsData, LimitsDataAsset->PlanarLimits);
	InitializeDrivingBones(SphericalLimitsData, BoneContainer);
	InitializeDrivingBones(CapsuleLimitsData, BoneContainer);
	InitializeDrivingBones(BoxLimitsData, BoneContainer);
	InitializeDrivingBones(PlanarLimitsData, BoneContainer);
}

void FAnimNode_BounzelPhysics::ApplyPhysicsAsset(const FBoneContainer& BoneContainer)
{
	using namespace BounzelPhysics::Collision;
	if (!PhysicsAssetForLimits && !HasLimitsFromAssets())
	{
		return;
	}
	RemoveLimitsOfSource(SphericalLimitsData, ECollisionSourceType::PhysicsAsset);
	RemoveLimitsOfSource(CapsuleLimitsData, ECollisionSourceType::PhysicsAsset);
	RemoveLimitsOfSource(BoxLimitsData, ECollisionSourceType::PhysicsAsset);
	if (!PhysicsAssetForLimits)
	{
		return;
	}
	for (const USkeletalBodySetup* BodySetup : PhysicsAssetForLimits->SkeletalBodySetups)
	{
		if (!BodySetup)
		{
			continue;
		}
		FBoneReference DrivingBone(BodySetup->BoneName);
		DrivingBone.Initialize(BoneContainer);
		if (!DrivingBone.IsValidToEvaluate(BoneContainer))
		{
			continue;
		}
		for (const FKSphereElem& Sphere : BodySetup->AggGeom.SphereElems)
		{
			FSphericalLimit& Limit = AddPhysicsAssetLimit(SphericalLimitsData, DrivingBone, Sphere.Center);
			Limit.Radius = Sphere.Radius;
			Limit.LimitType = ESphericalLimitType::Outer;
		}
		for (const FKSphylElem& Capsule : BodySetup->AggGeom.SphylElems)
		{
			FCapsuleLimit& Limit = AddPhysicsAssetLimit(CapsuleLimitsData, DrivingBone, Capsule.Center);
			Limit.OffsetRotation = Capsule.Rotation;
			Limit.Radius = Capsule.Radius;
			Limit.Length = Capsule.Length;
		}
		for (const FKBoxElem& Box : BodySetup->AggGeom.BoxElems)
		{
			FBoxLimit& Limit = AddPhysicsAssetLimit(BoxLimitsData, DrivingBone, Box.Center);
			Limit.OffsetRotation = Box.Rotation;
			Limit.Extent = FVector(Box.X * 0.5f, Box.Y * 0.5f, Box.Z * 0.5f);
		}
	}
	InitializeDrivingBones(SphericalLimitsData, BoneContainer);
	InitializeDrivingBones(CapsuleLimitsData, BoneContainer);
	InitializeDrivingBones(BoxLimitsData, BoneContainer);
}
