/*
 * Runs a table of chunk ids through FVandelChunkTools and compares the category, the content path,
 * the row struct and the disk folder with the expected ones. The table fixes the rule that the
 * first character picks the category, with "MetaHumans" for an id that fits no other. Among ids
 * that start with 3, the leading number also picks the row struct. A failed comparison is recorded
 * and the loop goes on, so one run reports every wrong id.
 */
#include "VandelChunkTools.h"
#include "basechunk.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelChunkPathsTest, "VandelEditor.ChunkTools.IdsMapToCategoryPathsAndRowStruct",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelChunkPathsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		const TCHAR* Category;
		UScriptStruct* RowStruct;
	};
	UScriptStruct* const Scene = FSceneConfigRow::StaticStruct();
	UScriptStruct* const Character = FCharacterConfig::StaticStruct();
	UScriptStruct* const Prop = FPublicPropRow::StaticStruct();
	UScriptStruct* const Pet = FPetConfigRow::StaticStruct();
	// The ids around 3004 and 3009 mark the edges of the prop range: 3000 and 3010 fall back to
	// the character struct. Digits are read up to the first other character, so "3004abc" counts
	// as 3004, while "30010" is one number and not 3001 with a tail. The leading space in " 2001"
	// is not trimmed, so it is no scene.
	const FCase Cases[] = {
		{TEXT("2001"), TEXT("public_scene"), Scene},
		{TEXT("5003"), TEXT("custom_scene"), Scene},
		{TEXT("3001"), TEXT("public_asset"), FPublicHairRow::StaticStruct()},
		{TEXT("3002"), TEXT("public_asset"), FPublicIrisRow::StaticStruct()},
		{TEXT("3003"), TEXT("public_asset"), FPublicFaceRow::StaticStruct()},
		{TEXT("3004"), TEXT("public_asset"), Prop},
		{TEXT("3009"), TEXT("public_asset"), Prop},
		{TEXT("3004abc"), TEXT("public_asset"), Prop},
		{TEXT("3000"), TEXT("public_asset"), Character},
		{TEXT("3010"), TEXT("public_asset"), Character},
		{TEXT("30010"), TEXT("public_asset"), Character},
		{TEXT("3"), TEXT("public_asset"), Character},
		// Far more digits than a number holds: read as the largest one, never wrapped round into 3004.
		{TEXT("300000000000000000000000000000003004"), TEXT("public_asset"), Character},
		{TEXT("4123"), TEXT("MetaHumans"), Character},
		{TEXT("6010"), TEXT("pet"), Pet},
		{TEXT("7001"), TEXT("custom7"), Pet},
		{TEXT("8001"), TEXT("custom8"), Pet},
		{TEXT("9001"), TEXT("custom9"), Pet},
		{TEXT("1001"), TEXT("MetaHumans"), Character},
		{TEXT("0001"), TEXT("MetaHumans"), Character},
		{TEXT("x1"), TEXT("MetaHumans"), Character},
		{TEXT(" 2001"), TEXT("MetaHumans"), Character},
		{TEXT(""), TEXT("MetaHumans"), Character},
	};

	FString ContentDir = FPaths::ProjectContentDir();
	// The expected folder is built by joining strings, so the content directory must end in
	// exactly one slash.
	if (!ContentDir.EndsWith(TEXT("/")))
	{
		ContentDir += TEXT("/");
	}
	for (const FCase& Case : Cases)
	{
		const FString Id = Case.ChunkId;
		// The quotes make the empty id and the leading space visible in a failure message.
		const FString What = FString::Printf(TEXT("\"%s\""), *Id);
		TestEqual(What + TEXT(" category"), FVandelChunkTools::ChunkCategory(Id), FString(Case.Category));
		TestEqual(What + TEXT(" content path"), FVandelChunkTools::ChunkContentPath(Id),
			FString::Printf(TEXT("/Game/%s/%s"), Case.Category, *Id));
		TestTrue(What + TEXT(" row struct"), FVandelChunkTools::RowStructFor(Id) == Case.RowStruct);
		// The empty id is checked for its content path, "/Game/MetaHumans/", but not for a disk
		// folder.
		if (!Id.IsEmpty())
		{
			TestEqual(What + TEXT(" disk folder"), FVandelChunkTools::ChunkDiskDir(Id),
				ContentDir + Case.Category + TEXT("/") + Id);
		}
	}
	return true;
}

#endif
