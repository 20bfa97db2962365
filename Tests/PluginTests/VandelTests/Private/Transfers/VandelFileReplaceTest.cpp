// The one replace of both Vandel modules under the file faults of a Windows desk, and under the engine's Move, which
// removes an existing destination before it moves.
#include "VandelFileReplace.h"
#include "VandelTestEnvironment.h"
#include "VandelTestTransfers.h"
#include "VandelTestWriteFaults.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags ReplaceTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using VandelFileReplace::EFlags;
}

// Runs each way of writing through each fault and demands one of two outcomes: the old file
// untouched and a failure reported, or the new file complete and success reported.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelFileReplaceFaultsTest, "Vandel.FileReplace.OldFileKeptOrNewFileWhole",
	ReplaceTestFlags)

bool FVandelFileReplaceFaultsTest::RunTest(const FString& Parameters)
{
	// Gives both ways of writing one signature, so that they go through the same faults and the
	// same checks.
	struct FWrite
	{
		const TCHAR* Name;
		TFunction<bool(const FString& Target, EFlags Flags)> Replace;
	};
	FVandelTestProject Project;
	const FString Folder = FPaths::Combine(Project.GetScratchDir(), TEXT("Replace"));
	// Kept outside Folder, so that a listing of Folder shows the target and whatever a replace
	// left behind, nothing else.
	const FString Source = FPaths::Combine(Project.GetScratchDir(), TEXT("source.bin"));
	const FWrite Writes[] = {
		// Longer than what a disk that fills part way takes.
		{TEXT("bytes"), [](const FString& Target, EFlags Flags)
	{ return VandelFileReplace::ReplaceWithBytes(Target, ToUtf8(TEXT("the new file")), Flags); }},
		{TEXT("copy"), [&Source](const FString& Target, EFlags Flags)
	{ return VandelFileReplace::ReplaceWithCopy(Target, Source, Flags); }},
	};
	WriteFileAt(Source, TEXT("the new file"));
	// The runtime replaces a read-only download or secret: the user's rights on a file do not stop a sync.
	TArray<FVandelWriteFaultCase> Faults = GetVandelWriteFaults();
	Faults.Add({TEXT("read-only target, replaced even so"), EVandelWriteFault::ReadOnlyTarget, false});
	const TArray<uint8> OldBytes = ToUtf8(TEXT("old"));
	const FString Target = FPaths::Combine(Folder, TEXT("target.bin"));
	for (const FWrite& Write : Writes)
	{
		for (const FVandelWriteFaultCase& Case : Faults)
		{
			const FString What = FString::Printf(TEXT("%s, %s: "), Write.Name, Case.Name);
			// The flag follows from the expected outcome: a read-only target that is to be
			// replaced needs EvenIfReadOnly, while every other case runs without it.
			const EFlags Flags = Case.Fault == EVandelWriteFault::ReadOnlyTarget && !Case.bKeepsOld
				? EFlags::EvenIfReadOnly
				: EFlags::None;
			// The old file must be there before the fault is set, because the fault acts on this
			// target.
			RestoreOldFile(Target, OldBytes);
			InjectWriteFault(Case.Fault, Target);

			TestEqual(What + TEXT("reported"), Write.Replace(Target, Flags), !Case.bKeepsOld);
			// Read before the faults are cleared, so that it shows the state the replace itself
			// left.
			const bool bReadOnly = IFileManager::Get().IsReadOnly(*Target);
			FFileFaultInjection::ClearAll();
			// This holds for the folder case too, as the folder bears the target's name.
			TestEqual(What + TEXT("no temporary file left"), ListFolderEntries(Folder),
				TArray<FString>{TEXT("target.bin")});
			// With a folder at the target there are no bytes to compare, and the retry below does
			// not apply.
			if (Case.Fault == EVandelWriteFault::FolderInItsPlace)
			{
				TestTrue(What + TEXT("the folder stays"), IFileManager::Get().DirectoryExists(*Target));
				continue;
			}
			TestEqual(What + TEXT("the old bytes or the whole new file"), ReadFileText(Target).Get(TEXT("<none>")),
				FString(Case.bKeepsOld ? TEXT("old") : TEXT("the new file")));
			// Only a refused replace may leave the attribute set; after a forced one the new file
			// has to be writable.
			TestEqual(What + TEXT("a kept read-only file stays read-only"), bReadOnly,
				Case.Fault == EVandelWriteFault::ReadOnlyTarget && Case.bKeepsOld);

			// Starts again from the old content, so that the retry proves a real replace and not a
			// leftover of the first attempt.
			RestoreOldFile(Target, OldBytes);
			TestTrue(What + TEXT("works once the fault is gone"), Write.Replace(Target, EFlags::None));
			TestEqual(What + TEXT("then the new file"), ReadFileText(Target).Get(TEXT("<none>")),
				FString(TEXT("the new file")));
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelFileReplaceMoveOverTest, "Vandel.FileReplace.MoveOverAndNewTargets",
	ReplaceTestFlags)

bool FVandelFileReplaceMoveOverTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString Folder = FPaths::Combine(Project.GetScratchDir(), TEXT("Move"));
	const FString Target = FPaths::Combine(Folder, TEXT("archive.zip"));
	const FString Finished = FPaths::Combine(Folder, TEXT("archive.zip.done"));

	WriteFileAt(Target, TEXT("old"));
	WriteFileAt(Finished, TEXT("new"));
	// Makes the move fail once the old target has been removed, the moment at which both could be
	// lost.
	FFileFaultInjection::FailMoveAfterRemoval(Target);
	TestFalse(TEXT("a failed move is reported"), VandelFileReplace::MoveOver(Target, Finished));
	TestEqual(TEXT("the old file is back"), ReadFileText(Target).Get(TEXT("<none>")), FString(TEXT("old")));
	// MoveOver takes the finished file away only on success, so after a failure the caller can try
	// again with it.
	TestEqual(TEXT("the finished file stays for its caller"), ListFolderEntries(Folder),
		(TArray<FString>{TEXT("archive.zip"), TEXT("archive.zip.done")}));
	// The fault is not cleared in between: it is spent on the first move, so the same call now
	// goes through.
	TestTrue(TEXT("moved over"), VandelFileReplace::MoveOver(Target, Finished));
	TestEqual(TEXT("the new file"), ReadFileText(Target).Get(TEXT("<none>")), FString(TEXT("new")));
	TestEqual(TEXT("nothing else"), ListFolderEntries(Folder), TArray<FString>{TEXT("archive.zip")});

	// A new target in a folder that does not exist yet; a failed move leaves no file and no temporary file.
	const FString Deep = FPaths::Combine(Project.GetScratchDir(), TEXT("New/Deeper/file.txt"));
	// Here there is no old file to put back, so a failure must leave the folder empty.
	FFileFaultInjection::FailMoveAfterRemoval(Deep);
	TestFalse(TEXT("new target: the failed move"), VandelFileReplace::ReplaceWithText(Deep, TEXT("text")));
	TestEqual(TEXT("new target: nothing written"), ListFolderEntries(FPaths::GetPath(Deep)), TArray<FString>());
	TestTrue(TEXT("new target: written"), VandelFileReplace::ReplaceWithText(Deep, TEXT("text")));
	TestEqual(TEXT("new target: its text"), ReadFileText(Deep).Get(TEXT("<none>")), FString(TEXT("text")));
	// The injected faults are global, not tied to this test, so none may stay behind for the next
	// one.
	FFileFaultInjection::ClearAll();
	return true;
}

#endif
