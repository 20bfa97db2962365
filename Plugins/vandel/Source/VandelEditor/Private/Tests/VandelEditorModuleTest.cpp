/*
 * Checks that the running editor already holds the VandelEditor and Vandel modules; both lookups
 * only ask the module manager and load nothing, so a module that was not started fails the test.
 */
#include "VandelEditorModule.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEditorModuleLoadsTest, "Vandel.Module.EditorLoads",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelEditorModuleLoadsTest::RunTest(const FString& Parameters)
{
	TestNotNull(TEXT("VandelEditor module"), FModuleManager::GetModulePtr<FVandelEditorModule>(TEXT("VandelEditor")));
	TestTrue(TEXT("Vandel is loaded"), FModuleManager::Get().IsModuleLoaded(TEXT("Vandel")));
	return true;
}

#endif
