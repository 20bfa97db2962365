// Access to the node's protected operations and run-time state for the module's tests.
#pragma once

#include "AnimNode_BounzelPhysics.h"

#if WITH_DEV_AUTOMATION_TESTS

struct FBounzelPhysicsTestAccessor
{
	static FVector GetBoneForwardVector(const FAnimNode_BounzelPhysics& Node, const FQuat& Rotation) { return Node.GetBoneForwardVector(Rotation); }

	static int32 CalcInterBoneDummyCoverageCount(const FAnimNode_BounzelPhysics& Node, float SegmentLength, float Radius)
	{
		return Node.CalcInterBoneDummyCoverageCount(SegmentLength, Radius);
	}

	static void SetSubstep(FAnimNode_BounzelPhysics& Node, bool bInSubstep, float SubstepDeltaTime)
	{
		Node.bInSubstep = bInSubstep;
		Node.SubstepDeltaTime = SubstepDeltaTime;
	}

	// The component's move from Previous to Current as the chain sees it, with no teleport pending before.
	static void MeasureSkelCompMove(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output, const FTransform& Previous, const FTransform& Current)
	{
		Node.TeleportType = ETeleportType::None;
		Node.PrevComponentTransform = Previous;
		Node.UpdateSkelCompMove(Output, Current);
	}

	using FSlotPtr = TSharedPtr<FBounzelPhysicsSharedCollisionSourceSlot, ESPMode::ThreadSafe>;
	static void SetSharedCollisionSlot(FAnimNode_BounzelPhysics& Node, const FSlotPtr& Slot) { Node.SharedCollisionSlot = Slot; }
	static const FSlotPtr& GetSharedCollisionSlot(const FAnimNode_BounzelPhysics& Node) { return Node.SharedCollisionSlot; }

	static UBounzelPhysicsSharedCollisionSubsystem* GetSharedCollisionSubsystem(const FAnimNode_BounzelPhysics& Node) { return Node.SharedCollisionSubsystem.Get(); }
	static const AActor* GetSharedCollisionOwnerActor(const FAnimNode_BounzelPhysics& Node) { return Node.SharedCollisionOwnerActor.Get(); }
	static const TArray<FSphericalLimit>& GetSharedSphericalLimits(const FAnimNode_BounzelPhysics& Node) { return Node.SharedSphericalLimits; }
	static const TArray<FCapsuleLimit>& GetSharedCapsuleLimits(const FAnimNode_BounzelPhysics& Node) { return Node.SharedCapsuleLimits; }
	static const TArray<FBoxLimit>& GetSharedBoxLimits(const FAnimNode_BounzelPhysics& Node) { return Node.SharedBoxLimits; }
	static const TArray<FPlanarLimit>& GetSharedPlanarLimits(const FAnimNode_BounzelPhysics& Node) { return Node.SharedPlanarLimits; }
	static bool IsSharedCollisionInitialized(const FAnimNode_BounzelPhysics& Node) { return Node.bSharedCollisionInitialized; }
	static const TSharedPtr<FBounzelPhysicsSharedCollisionEntry, ESPMode::ThreadSafe>& GetSharedCollisionEntry(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedCollisionEntry;
	}

	static ETeleportType GetTeleportType(const FAnimNode_BounzelPhysics& Node) { return Node.TeleportType; }
	static const FTransform& GetPrevComponentTransform(const FAnimNode_BounzelPhysics& Node) { return Node.PrevComponentTransform; }
	static double GetLastEvaluatedTime(const FAnimNode_BounzelPhysics& Node) { return Node.LastEvaluatedTime; }
};

#endif
