/*
 * Runs one table of texts through the three name checks of FVandelSafeName and compares each
 * answer with the expected one. The checks differ in strictness, so a text that one accepts may be
 * refused by another.
 */
#include "VandelSafeName.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSafeNameTest, "Vandel.SafeName.ChunkIdsAndFileNames",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelSafeNameTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		// Points to the check under test and also tells the cases apart when the message is built.
		bool (*Check)(const FString&);
		const TCHAR* Text;
		bool bSafe;
	};
	constexpr auto ChunkId = &FVandelSafeName::IsSafeChunkId;
	constexpr auto FileName = &FVandelSafeName::IsSafeFileName;
	constexpr auto RelativePath = &FVandelSafeName::IsSafeRelativePath;
	// In these cases a chunk id holds only ASCII letters, digits, "_" and "-". File names may also
	// have spaces, inner dots and Chinese characters, but no separators, colons, wildcards or
	// control characters. Relative paths accept both slashes; ".." is refused as a whole segment,
	// while "A..b.uasset" passes.
	const FCase Cases[] = {
		{ChunkId, TEXT("3004"), true},
		{ChunkId, TEXT("abc"), true},
		{ChunkId, TEXT("Chunk_12-b"), true},
		{ChunkId, TEXT(""), false},
		{ChunkId, TEXT(" 3"), false},
		{ChunkId, TEXT("1/../../x"), false},
		{ChunkId, TEXT("..\\x"), false},
		{ChunkId, TEXT("61 & calc"), false},
		{ChunkId, TEXT("1\" & calc & \""), false},
		{ChunkId, TEXT("12%PATH%"), false},
		{ChunkId, TEXT("a.b"), false},
		{ChunkId, TEXT("12\n"), false},
		{ChunkId, TEXT("十二"), false},
		{ChunkId, TEXT("１２"), false},
		{ChunkId, TEXT("é1"), false},
		{ChunkId, TEXT("Ⅻ"), false},
		{FileName, TEXT("backup 2025-01-01"), true},
		{FileName, TEXT("灯光存档.sav"), true},
		{FileName, TEXT(".hidden"), true},
		{FileName, TEXT("a..b"), true},
		{FileName, TEXT(""), false},
		{FileName, TEXT("."), false},
		{FileName, TEXT(".."), false},
		{FileName, TEXT("a/b"), false},
		{FileName, TEXT("a\\b"), false},
		{FileName, TEXT("C:x"), false},
		{FileName, TEXT("a\"b"), false},
		{FileName, TEXT("a<b"), false},
		{FileName, TEXT("a>b"), false},
		{FileName, TEXT("a|b"), false},
		{FileName, TEXT("a?b"), false},
		{FileName, TEXT("a*b"), false},
		{FileName, TEXT("a\tb"), false},
		{FileName, TEXT("a\x7F"), false},
		{RelativePath, TEXT("Mesh/A.uasset"), true},
		{RelativePath, TEXT("Mesh\\Sub\\A.uasset"), true},
		{RelativePath, TEXT("Common/My Mat.uasset"), true},
		{RelativePath, TEXT("A..b.uasset"), true},
		{RelativePath, TEXT(""), false},
		{RelativePath, TEXT("/etc/A.uasset"), false},
		{RelativePath, TEXT("\\\\host\\A.uasset"), false},
		{RelativePath, TEXT("C:/x/A.uasset"), false},
		{RelativePath, TEXT("C:A.uasset"), false},
		{RelativePath, TEXT("../Config/A.uasset"), false},
		{RelativePath, TEXT("a\\..\\..\\b"), false},
		{RelativePath, TEXT("Mesh/./A.uasset"), false},
		{RelativePath, TEXT("Mesh//A.uasset"), false},
		{RelativePath, TEXT("Mesh/"), false},
	};
	for (const FCase& Case : Cases)
	{
		// Anything that is neither of the first two checks is labelled a relative path, so a
		// fourth check would need its own branch.
		const TCHAR* Kind = Case.Check == ChunkId ? TEXT("chunk id")
			: Case.Check == FileName              ? TEXT("file name")
												  : TEXT("relative path");
		// TestEqual records a mismatch and goes on, so one run shows all failing cases.
		TestEqual(FString::Printf(TEXT("%s \"%s\" is safe"), Kind, Case.Text), Case.Check(Case.Text), Case.bSafe);
	}
	return true;
}

#endif
