/*
 * Checks that BounzelPhysicsEd can be found by name and that BounzelPhysics is loaded as well.
 * Both must be loaded before the test runs, since neither query loads a module.
 */
#include "BounzelPhysicsEdModule.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdModuleLoadsTest, "BounzelPhysics.Module.EditorLoads",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsEdModuleLoadsTest::RunTest(const FString& Parameters)
{
	TestNotNull(TEXT("BounzelPhysicsEd module"),
		FModuleManager::GetModulePtr<FBounzelPhysicsEdModule>(TEXT("BounzelPhysicsEd")));
	TestTrue(TEXT("BounzelPhysics is loaded"), FModuleManager::Get().IsModuleLoaded(TEXT("BounzelPhysics")));
	return true;
}

#endif
