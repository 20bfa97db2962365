/*
 * Checks in the editor that the plugin's module is loaded. GetModulePtr gives null for an unloaded
 * module and does not load it itself.
 */
#include "MerrowComponentModule.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowComponentModuleLoadsTest, "Merrow.Module.Loads",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMerrowComponentModuleLoadsTest::RunTest(const FString& Parameters)
{
	TestNotNull(TEXT("MerrowComponent module"),
		FModuleManager::GetModulePtr<FMerrowComponentModule>(TEXT("MerrowComponent")));
	return true;
}

#endif
