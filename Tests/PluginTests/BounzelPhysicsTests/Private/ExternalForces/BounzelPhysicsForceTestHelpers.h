// What the external-force tests share: probed forces on the hanging hair and the pushes the probes saw.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "Misc/AutomationTest.h"
#include "ExternalForces/BounzelPhysicsForceTestTypes.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::ForceTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	constexpr float FrameTime = 1.0f / 60.0f;

	// Which of a force's effects the probes around it compare.
	enum class EPush : uint8
	{
		Location,
		Velocity,
	};

	// The hair chain (hair_01 to hair_03, along X) without gravity, so that only the forces move it.
	inline FAnimNode_BounzelPhysics MakeHair()
	{
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.Gravity = FVector::ZeroVector;
		return Node;
	}

	// Appends Force to the node's list with a probe on either side; the Slot-th force appended is between probes
	// 2 * Slot and 2 * Slot + 2.
	inline void AddProbed(FAnimNode_BounzelPhysics& Node, const FInstancedStruct& Force)
	{
		if (Node.ExternalForces.IsEmpty())
		{
			Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestProbeForce>());
		}
		Node.ExternalForces.Add(Force);
		Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestProbeForce>());
	}

	// What happened to Bone between two probes of the list in each step so far.
	inline TArray<FVector> PushesBetween(const FAnimNode_BounzelPhysics& Node, int32 BeforeProbe, int32 AfterProbe,
		FName Bone, EPush Push)
	{
		const auto Samples = [Push, Bone](const FInstancedStruct& Probe)
		{
			const FBounzelPhysicsTestProbeForce& Force = Probe.Get<FBounzelPhysicsTestProbeForce>();
			const TArray<FVector>* Found = (Push == EPush::Location ? Force.Locations : Force.Velocities).Find(Bone);
			return Found ? *Found : TArray<FVector>();
		};
		const TArray<FVector> Before = Samples(Node.ExternalForces[BeforeProbe]);
		const TArray<FVector> After = Samples(Node.ExternalForces[AfterProbe]);
		TArray<FVector> Result;
		for (int32 Step = 0; Step < FMath::Min(Before.Num(), After.Num()); ++Step)
		{
			Result.Add(After[Step] - Before[Step]);
		}
		return Result;
	}

	// What the force in Slot did to Bone in each step so far.
	inline TArray<FVector> Pushes(const FAnimNode_BounzelPhysics& Node, int32 Slot, FName Bone, EPush Push)
	{
		return PushesBetween(Node, 2 * Slot, 2 * Slot + 2, Bone, Push);
	}

	// The push of the last step, zero before any step.
	inline FVector LastPush(const FAnimNode_BounzelPhysics& Node, int32 Slot, FName Bone, EPush Push)
	{
		const TArray<FVector> All = Pushes(Node, Slot, Bone, Push);
		return All.IsEmpty() ? FVector::ZeroVector : All.Last();
	}

	inline bool TestPush(FAutomationTestBase& Test, const FString& What, const FVector& Got, const FVector& Expected,
		double Tolerance = 1e-6)
	{
		return Test.TestTrue(FString::Printf(TEXT("%s: got %s expected %s"), *What, *Got.ToString(),
								 *Expected.ToString()),
			Got.Equals(Expected, Tolerance));
	}
}

#endif
