/*
 * Runs native custom forces through a node's evaluation and counts their callbacks, with a null
 * entry and a disabled force in the same list. The counters live on the force objects, so the test
 * takes a baseline once the node has started and compares after one longer frame. The last part
 * needs no world: it switches the console variable and the force's own flag and asks the force
 * whether it would draw.
 */
#include "AnimNode_BounzelPhysics.h"
#include "ExternalForces/BounzelPhysics_CustomExternalForce.h"
#include "Misc/AutomationTest.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "ExternalForces/BounzelPhysicsForceTestHelpers.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesCustomEventsTest, "BounzelPhysics.Forces.CustomForceEvents",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesCustomEventsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceTest;
	const FScopedBounzelSubstepping Substepping(true, 4);
	UBounzelPhysicsTestCustomForce* Enabled = NewObject<UBounzelPhysicsTestCustomForce>();
	Enabled->Lift = FVector(0.0, 0.0, 1.0);
	UBounzelPhysicsTestCustomForce* Disabled = NewObject<UBounzelPhysicsTestCustomForce>();
	Disabled->bIsEnabled = false;
	Disabled->Lift = FVector(0.0, 0.0, -100.0);

	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHair();
	Node.CustomExternalForces = {Enabled, nullptr, Disabled};
	TestWorld.StartNode(Node);
	// StartNode may already have prepared and applied the forces: the PreApply count is therefore
	// compared as a difference, while the per-bone Apply counts are cleared.
	const int32 PreAppliesBefore = Enabled->PreApplyCount;
	Enabled->ApplyCounts.Reset();
	// Time left over in the accumulator would add to the 3/60 s frame and could change the three
	// steps expected below.
	FBounzelPhysicsTestAccessor::SubstepAccumulator(Node) = 0.0f;
	TestWorld.Runner->Tick(3.0f / 60.0f);

	// Three substeps of the two simulated bones.
	TestEqual(TEXT("PreApply once per evaluation"), Enabled->PreApplyCount - PreAppliesBefore, 1);
	TestEqual(TEXT("Apply per step on hair_02"), Enabled->ApplyCounts.FindRef(TEXT("hair_02")), 3);
	TestEqual(TEXT("Apply per step on hair_03"), Enabled->ApplyCounts.FindRef(TEXT("hair_03")), 3);
	TestEqual(TEXT("a disabled force is prepared"), Disabled->PreApplyCount, Enabled->PreApplyCount);
	TestEqual(TEXT("but never applied"), Disabled->ApplyCounts.Num(), 0);
	// Without gravity only the native force's lift moves the chain, on the node itself.
	TestTrue(TEXT("the lift moved the tip up"),
		FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->Location.Z > 0.5);

	UBounzelPhysicsTestCustomForce* Force = NewObject<UBounzelPhysicsTestCustomForce>();
	Force->bDrawDebug = true;
	{
		// Kept in an inner block so that this override has ended before the next one sets the same
		// variable to 1.
		const FScopedBounzelConsoleVariable Debug(TEXT("a.AnimNode.BounzelPhysics.Debug"), TEXT("0"));
		TestFalse(TEXT("debug off with the console variable off"), Force->IsDebugEnabled());
	}
	const FScopedBounzelConsoleVariable Debug(TEXT("a.AnimNode.BounzelPhysics.Debug"), TEXT("1"));
	TestTrue(TEXT("debug on with both"), Force->IsDebugEnabled());
	Force->bDrawDebug = false;
	TestFalse(TEXT("debug off without bDrawDebug"), Force->IsDebugEnabled());
	return true;
}

#endif
