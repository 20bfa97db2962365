/*
 * Compares a fixed table of test paths, class names and flags with what the automation framework
 * has registered. Each row is looked up by its full path and then checked for its class and flags.
 * A failed row is reported and the loop goes on, so one run shows every mismatch.
 */
#include "BounzelPhysicsCheckHelpers.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

// The macro declares the test class and registers an instance under the given path; the RunTest
// body below completes it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsCheckRegistrationTest, "BounzelPhysics.Checks.Registration",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsCheckRegistrationTest::RunTest(const FString& Parameters)
{
	// The module's sixteen built-in checks: their names, the classes that implement them, and their one set of flags.
	const TPair<const TCHAR*, const TCHAR*> Checks[] = {
		{TEXT("BounzelPhysics.Collision.SphereOuterPushOut"), TEXT("FBounzelPhysicsSphereOuterTest")},
		{TEXT("BounzelPhysics.Collision.CapsulePushOut"), TEXT("FBounzelPhysicsCapsuleTest")},
		{TEXT("BounzelPhysics.Collision.BoxPushOut"), TEXT("FBounzelPhysicsBoxTest")},
		{TEXT("BounzelPhysics.Collision.PlanarPushOut"), TEXT("FBounzelPhysicsPlanarTest")},
		{TEXT("BounzelPhysics.Collision.AngleLimit"), TEXT("FBounzelPhysicsAngleLimitTest")},
		{TEXT("BounzelPhysics.SharedCollision.SourceSlot"), TEXT("FBounzelPhysicsSharedCollisionSourceSlotTest")},
		{TEXT("BounzelPhysics.Simulation.Determinism"), TEXT("FBounzelPhysicsDeterminismTest")},
		{TEXT("BounzelPhysics.Simulation.IntegrationCore"), TEXT("FBounzelPhysicsIntegrationCoreTest")},
		{TEXT("BounzelPhysics.Simulation.BoneConstraintStepDeltaTime"),
			TEXT("FBounzelPhysicsBoneConstraintStepDeltaTimeTest")},
		{TEXT("BounzelPhysics.Simulation.SyncBoneSubdivisionTargets"),
			TEXT("FBounzelPhysicsSyncBoneSubdivisionTargetTest")},
		{TEXT("BounzelPhysics.Simulation.SyncBoneSubdivisionPoseRefresh"),
			TEXT("FBounzelPhysicsSyncBoneSubdivisionPoseRefreshTest")},
		{TEXT("BounzelPhysics.Simulation.SyncBoneSubdivisionRigidTranslation"),
			TEXT("FBounzelPhysicsSyncBoneSubdivisionRigidTranslationTest")},
		{TEXT("BounzelPhysics.Simulation.SyncBoneSubdivisionLengthPreserved"),
			TEXT("FBounzelPhysicsSyncBoneSubdivisionLengthPreservedTest")},
		{TEXT("BounzelPhysics.Simulation.ParameterResponse"), TEXT("FBounzelPhysicsParameterResponseTest")},
		{TEXT("BounzelPhysics.Simulation.FramerateIndependence"), TEXT("FBounzelPhysicsFramerateIndependenceTest")},
		{TEXT("BounzelPhysics.Simulation.NumericalStability"), TEXT("FBounzelPhysicsNumericalStabilityTest")},
	};
	TArray<FAutomationTestInfo> Registered;
	// The framework returns the tests valid for the current context and filter, so a check that
	// exists but is not offered here counts as not registered.
	FAutomationTestFramework::Get().GetValidTestNames(Registered);
	for (const TPair<const TCHAR*, const TCHAR*>& Check : Checks)
	{
		// The whole path must match, including case, so a path that only starts with the key is no
		// match. The pointer leads into Registered, which must not change while Info is in use.
		const FAutomationTestInfo* Info = Registered.FindByPredicate(
			[&Check](const FAutomationTestInfo& Candidate) { return Candidate.GetFullTestPath().Equals(Check.Key); });
		// The two checks below dereference Info, so a missing test ends its row here.
		if (!TestTrue(FString::Printf(TEXT("%s is registered"), Check.Key), Info != nullptr))
		{
			continue;
		}
		TestTrue(FString::Printf(TEXT("%s is implemented by %s"), Check.Key, Check.Value),
			Info->GetTestName().Equals(Check.Value));
		// The value is written out and not taken from the shared Flags constant, so changing that
		// constant makes this check fail.
		TestEqual(FString::Printf(TEXT("%s flags"), Check.Key), static_cast<uint32>(Info->GetTestFlags()), 0x2000001u);
	}
	// Returning true does not hide a failure: errors recorded by the checks above still fail the
	// test.
	return true;
}

#endif
