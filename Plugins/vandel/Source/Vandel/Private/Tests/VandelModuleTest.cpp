/*
 * Checks that the Vandel module is already loaded when editor tests run; GetModulePtr returns null
 * for an unloaded module instead of loading it.
 */
#include "VandelModule.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelModuleLoadsTest, "Vandel.Module.Loads",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelModuleLoadsTest::RunTest(const FString& Parameters)
{
	TestNotNull(TEXT("Vandel module"), FModuleManager::GetModulePtr<FVandelModule>(TEXT("Vandel")));
	return true;
}

#endif
