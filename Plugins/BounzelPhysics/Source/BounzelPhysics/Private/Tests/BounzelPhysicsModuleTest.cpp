/*
 * Checks that the module is already loaded; GetModulePtr does not load it but returns null when it
 * is absent, which fails the test.
 */
#include "BounzelPhysicsModule.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsModuleLoadsTest, "BounzelPhysics.Module.Loads",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsModuleLoadsTest::RunTest(const FString& Parameters)
{
	TestNotNull(TEXT("BounzelPhysics module"),
		FModuleManager::GetModulePtr<FBounzelPhysicsModule>(TEXT("BounzelPhysics")));
	return true;
}

#endif
