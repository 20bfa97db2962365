// The functions that change every BounzelPhysics node of a component act on the game thread only, and never while an
// evaluation of the component may still be reading the nodes.
#include "BounzelPhysicsLibrary.h"
#include "Async/Async.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "HAL/PlatformProcess.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "Misc/AutomationTest.h"
#include "Testing/StandInSkeletalMeshComponent.h"

#include <atomic>

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::LibraryGameThreadTest
{
	// Filters for both tests below: they run in the editor and count as engine tests.
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Each component-wide call, as a worker or the game thread makes it; true when the call reported success.
	struct FCall
	{
		// Name of the library function, put into the message of each check so that a failure tells
		// which call it came from.
		const TCHAR* What;
		TFunction<bool(USkeletalMeshComponent*, UObject* Owner)> Call;
	};

	// The table drives both tests, so a call added here is checked on a worker and against a
	// running evaluation alike. The lambdas capture the filter by copy because they are run after
	// this function has returned.
	TArray<FCall> ComponentWideCalls()
	{
		const FGameplayTagContainer NoFilter;
		return {
			{TEXT("AddExternalForcesToComponent"),
				[NoFilter](USkeletalMeshComponent* Component, UObject* Owner)
		{
			TArray<FInstancedStruct> Forces{FInstancedStruct::Make(FBounzelPhysics_ExternalForce_Basic())};
			return UBounzelPhysicsLibrary::AddExternalForcesToComponent(Component, Forces, Owner, NoFilter);
		}},
			{TEXT("RemoveExternalForcesFromComponent"), [NoFilter](USkeletalMeshComponent* Component, UObject* Owner)
		{ return UBounzelPhysicsLibrary::RemoveExternalForcesFromComponent(Component, Owner, NoFilter); }},
			{TEXT("SetAlphaToComponent"), [NoFilter](USkeletalMeshComponent* Component, UObject*)
		{ return UBounzelPhysicsLibrary::SetAlphaToComponent(Component, 0.25f, NoFilter); }},
			{TEXT("GetAlphaFromComponent"),
				[NoFilter](USkeletalMeshComponent* Component, UObject*)
		{
			// The value read is dropped; the callers look at the returned success alone.
			float Alpha = 0.0f;
			return UBounzelPhysicsLibrary::GetAlphaFromComponent(Component, Alpha, NoFilter);
		}},
		};
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryOffGameThreadTest,
	"BounzelPhysics.Library.ComponentWideCallsRefuseOffTheGameThread", BounzelPhysics::LibraryGameThreadTest::Flags)

bool FBounzelPhysicsLibraryOffGameThreadTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LibraryGameThreadTest;
	const TArray<FCall> Calls = ComponentWideCalls();
	// Each refused call has to raise exactly one ensure, so the expected count is the number of
	// calls, four here. A call that refuses silently, or raises two, fails the test.
	AddExpectedError(TEXT("Ensure condition"), EAutomationExpectedErrorFlags::Contains, Calls.Num());
	for (const FCall& Call : Calls)
	{
		FBounzelLibraryTestComponent Fixture;
		UObject* const Owner = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
		// Differs from the 0.25 that the alpha setter in the table would write, so a write that
		// slipped through shows up in the last check.
		Fixture.Instance->First.Alpha = 0.5f;
		// Get() blocks until the worker has returned, which keeps the locals captured by reference
		// alive and lets the checks below read the node without a race.
		const bool bResult = Async(EAsyncExecution::Thread, [&Call, &Fixture, Owner]
		{
			return Call.Call(Fixture.Component, Owner);
		}).Get();
		TestFalse(FString::Printf(TEXT("%s on a worker reports failure"), Call.What), bResult);
		// The fixture starts without forces, so one force added by the worker would make this 1.
		TestEqual(FString::Printf(TEXT("%s on a worker leaves the forces alone"), Call.What),
			Fixture.Instance->First.ExternalForces.Num(), 0);
		TestEqual(FString::Printf(TEXT("%s on a worker leaves the alpha alone"), Call.What),
			Fixture.Instance->First.Alpha, 0.5f);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryInFlightEvaluationTest,
	"BounzelPhysics.Library.ComponentWideCallsWaitForAnEvaluationInFlight",
	BounzelPhysics::LibraryGameThreadTest::Flags)

bool FBounzelPhysicsLibraryInFlightEvaluationTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LibraryGameThreadTest;
	for (const FCall& Call : ComponentWideCalls())
	{
		FBounzelLibraryTestComponent Fixture;
		UObject* const Owner = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
		// The evaluation reads the nodes for a while; the call must not start before it is over.
		std::atomic<bool> bEvaluated{false};
		// The task writes to a flag of this loop pass, so it has to be over before the pass ends;
		// the call under test is what waits for it.
		FStandInSkeletalMeshComponent::StartParallelEvaluation(*Fixture.Component, [&bEvaluated]
		{
			// Long enough that a call which does not wait returns while the flag is still false.
			FPlatformProcess::Sleep(0.05f);
			bEvaluated = true;
		});
		// The result is ignored because only the moment of return matters here.
		Call.Call(Fixture.Component, Owner);
		TestTrue(FString::Printf(TEXT("%s waited for the evaluation"), Call.What), bEvaluated.load());
		// With both arguments false this only asks whether a task is still registered, without
		// waiting for it or finishing it. False therefore means that the call itself had already
		// completed the evaluation.
		TestFalse(FString::Printf(TEXT("%s completed the evaluation"), Call.What),
			Fixture.Component->HandleExistingParallelEvaluationTask(false, false));
	}
	return true;
}

#endif
