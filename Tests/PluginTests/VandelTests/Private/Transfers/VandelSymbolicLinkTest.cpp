// Symbolic links inside the folders that downloads write into: nothing outside them ever changes.
#include "VandelLogin.h"
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LinkTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// Unix seconds in the year 2033, later than the local files written during the test, so the
	// server's differing copies win the time comparison and become download candidates.
	constexpr double ServerTime = 2000000000.0;

	bool IsLink(const FString& Path)
	{
		return FPlatformFileManager::Get().GetPlatformFile().IsSymlink(*Path) == ESymlinkResult::Symlink;
	}
}

// Plants links in the chunk folder and in the restore folder, downloads into both, then compares
// the links' target with the state it had before.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDownloadLinkTest, "Vandel.Transfer.DownloadsNeverFollowALinkOutOfTheirFolder",
	LinkTestFlags)

bool FVandelDownloadLinkTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Outside = FPaths::Combine(World.Project.GetScratchDir(), TEXT("Outside"));
	const FString OutsideFile = FPaths::Combine(Outside, TEXT("B.uasset"));
	const FString OutsideExtra = FPaths::Combine(Outside, TEXT("Extra.uasset"));
	WriteFileAt(OutsideFile, TEXT("outside b"));
	WriteFileAt(OutsideExtra, TEXT("outside extra"));
	// A download replaces read-only files, so this bit would be lost if the replacement reached
	// the target through the link.
	PlatformFile.SetReadOnly(*OutsideFile, true);
	const FString RestoreDir = FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()),
		TEXT("MetaHumans"), TEXT("61_b1"));
	WriteChunkFile(TEXT("61"), TEXT("Own.uasset"), TEXT("own"));
	if (!MakeSymbolicLink(GetChunkFilePath(TEXT("61"), TEXT("Linked")), Outside)
		|| !MakeSymbolicLink(GetChunkFilePath(TEXT("61"), TEXT("B.uasset")), OutsideFile)
		|| !MakeSymbolicLink(FPaths::Combine(RestoreDir, TEXT("Linked")), Outside))
	{
		// Some systems refuse to make links without extra rights. The test then passes with a
		// warning, since there is no link to follow.
		AddWarning(TEXT("symbolic links cannot be made here"));
		return true;
	}
	// Linked/A.uasset would be new in Outside, B.uasset would overwrite an existing target, and
	// Own.uasset is a plain file that must still arrive.
	for (const TCHAR* Path : {TEXT("Linked/A.uasset"), TEXT("B.uasset"), TEXT("Own.uasset")})
	{
		World.Server->PutFile(TEXT("chunk"), TEXT("61"), Path, ToUtf8(TEXT("server")), ServerTime);
	}
	World.Server->PutFile(TEXT("backup"), TEXT("61_b1"), TEXT("Linked/C.uasset"), ToUtf8(TEXT("server c")));

	FVandelSelectionScript Selection;
	// The ticks cover the three server files. The last true asks for local extras to be removed,
	// which tempts the job to delete Extra.uasset through the Linked folder.
	Selection.AnswerInside({true, true, true}, true);
	const TSharedRef<FVandelJobRecord> Sync = RunJob([&Url](const FVandelJobCallbacks& Callbacks)
	{
		FVandelUploader::DownloadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			nullptr);
	});
	TestFalse(TEXT("sync: the linked paths fail"), Sync->bOk);
	TestTrue(TEXT("sync: and are named ") + Sync->Message,
		Sync->Message.Contains(TEXT("\n  B.uasset")) && Sync->Message.Contains(TEXT("\n  Linked/A.uasset")));
	TestEqual(TEXT("sync: a file in the chunk folder itself is written"),
		ReadFileText(GetChunkFilePath(TEXT("61"), TEXT("Own.uasset"))).Get(FString()), FString(TEXT("server")));
	const TSharedRef<FVandelJobRecord> Restore = RunJob([&Url](const FVandelJobCallbacks& Callbacks)
	{ FVandelUploader::DownloadBackup(TEXT("61_b1"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress); });
	// Zero written and one failed: C.uasset is the single file of this backup, and its folder is a
	// link.
	TestEqual(TEXT("backup: the linked path fails"), Restore->Message,
		FString(TEXT("下载备份未完成: 61_b1 (0 个文件, 失败 1 个)\n  Linked/C.uasset")));

	// Listing the folder would also reveal A.uasset or C.uasset arriving under a new name.
	TArray<FString> OutsideFiles;
	IFileManager::Get().FindFiles(OutsideFiles, *Outside, TEXT("*"));
	TestEqual(TEXT("nothing new outside"), SortedWithoutCase(OutsideFiles),
		TArray<FString>{TEXT("B.uasset"), TEXT("Extra.uasset")});
	TestEqual(TEXT("the link's target keeps its content"), ReadFileText(OutsideFile).Get(FString()),
		FString(TEXT("outside b")));
	TestTrue(TEXT("and its read-only bit"), PlatformFile.IsReadOnly(*OutsideFile));
	TestEqual(TEXT("a local extra seen through a link is not deleted"), ReadFileText(OutsideExtra).Get(FString()),
		FString(TEXT("outside extra")));
	// Swapping the link for a regular file would leave the target untouched as well, so the checks
	// above cannot notice it.
	TestTrue(TEXT("the file link stays a link"), IsLink(GetChunkFilePath(TEXT("61"), TEXT("B.uasset"))));
	return true;
}

#endif
