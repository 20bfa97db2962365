/*
 * Checks through reflection how selected sampler and instance functions appear to Blueprints. A
 * table pairs each function name with its expected callable and pure flags, and one loop compares
 * these with the flags of the reflected function. A changed UFUNCTION specifier therefore shows up
 * here as a failed case.
 */
#include "MerrowInstance.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"
#include "UObject/Class.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowBlueprintNodesTest, "Merrow.Reflection.BlueprintNodes",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMerrowBlueprintNodesTest::RunTest(const FString& Parameters)
{
	// Only the data target is a pure node: the const getters keep their exec pins, and two functions are for C++ only.
	struct FCase
	{
		UClass* Class;
		const TCHAR* Function;
		bool bCallable;
		bool bPure;
	};
	// The names are plain strings, so a renamed function still compiles and fails only when the
	// test runs.
	const FCase Cases[] = {
		{UMerrowSampler::StaticClass(), TEXT("GetDataTarget"), true, true},
		{UMerrowSampler::StaticClass(), TEXT("GetSamplerState"), true, false},
		{UMerrowSampler::StaticClass(), TEXT("SetSamplerState"), true, false},
		{UMerrowSampler::StaticClass(), TEXT("SpawnDecalFromData"), false, false},
		{UMerrowSampler::StaticClass(), TEXT("UpdateInstance"), false, false},
		{UMerrowInstance::StaticClass(), TEXT("GetSampler"), true, false},
		{UMerrowInstance::StaticClass(), TEXT("UpdateDecal"), true, false},
	};
	for (const FCase& Case : Cases)
	{
		const UFunction* Function = Case.Class->FindFunctionByName(Case.Function);
		if (!TestNotNull(FString::Printf(TEXT("%s is reflected"), Case.Function), Function))
		{
			// Skipping a function that was not found avoids reading flags through null and still
			// lets the remaining cases run.
			continue;
		}
		TestEqual(FString::Printf(TEXT("%s is Blueprint-callable"), Case.Function),
			Function->HasAnyFunctionFlags(FUNC_BlueprintCallable), Case.bCallable);
		TestEqual(FString::Printf(TEXT("%s is pure"), Case.Function), Function->HasAnyFunctionFlags(FUNC_BlueprintPure),
			Case.bPure);
	}
	return true;
}

#endif
