/*
 * Checks the content folder that GetChunkCategoryFolder gives for a table of chunk ids.
 */
#include "Content/VandelChunkCategory.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelChunkCategoryTest, "Vandel.Content.ChunkCategoryFolders",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelChunkCategoryTest::RunTest(const FString& Parameters)
{
	// Ids starting with 2, 3 or 5 to 9 each have a folder of their own; the other cases, including
	// letters and the empty id, expect "MetaHumans". "8_a" shows that an id need not be a number.
	const TPair<const TCHAR*, const TCHAR*> Cases[] = {
		{TEXT("2001"), TEXT("public_scene")},
		{TEXT("3004"), TEXT("public_asset")},
		{TEXT("5"), TEXT("custom_scene")},
		{TEXT("61"), TEXT("pet")},
		{TEXT("7001"), TEXT("custom7")},
		{TEXT("8_a"), TEXT("custom8")},
		{TEXT("9001"), TEXT("custom9")},
		{TEXT("1001"), TEXT("MetaHumans")},
		{TEXT("4001"), TEXT("MetaHumans")},
		{TEXT("0"), TEXT("MetaHumans")},
		{TEXT("abc"), TEXT("MetaHumans")},
		{TEXT(""), TEXT("MetaHumans")},
	};
	for (const TPair<const TCHAR*, const TCHAR*>& Case : Cases)
	{
		TestEqual(FString::Printf(TEXT("chunk \"%s\""), Case.Key), Vandel::GetChunkCategoryFolder(Case.Key),
			FString(Case.Value));
	}
	return true;
}

#endif
