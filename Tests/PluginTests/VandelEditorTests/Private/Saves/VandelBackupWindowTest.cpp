/*
 * Drives the backup window of one chunk against a test server and checks the status line, the
 * entries and the buttons, the requests the server got and the files that were stored or restored.
 * Each test builds an FBackupWorld first, gives up when it is not ready, and only then opens the
 * window, which fetches the backup list at once if it accepts the chunk id. A fault set before
 * opening therefore hits that first fetch, while one set after WaitForEntries hits the name check
 * or a later refresh. Clicking backup first asks for the list again to check the name and then
 * runs the uploader's job, so request counts tell how far a click got.
 */
#include "Saves/SVandelBackupWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "HAL/StandInClock.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "VandelChunkTools.h"
#include "VandelSavesTestFixture.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags BackupWindowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Backup names carry this id as their prefix: typing "rt" makes the backup "4001_rt".
	const FString ChunkId(TEXT("4001"));
	const TCHAR* const ListBackupsPath = TEXT("/admin/developer/list-backups");
	const TCHAR* const BackupUploadPath = TEXT("/admin/developer/backup-upload");
	const TCHAR* const Loading = TEXT("正在获取备份列表...");
	const TCHAR* const NoBackups = TEXT("（暂无备份）");
	const TCHAR* const BackupButton = TEXT("备份当前文件夹");
	const TCHAR* const DownloadButton = TEXT("下载备份");
	// The tests expect this colour where the user can put things right, such as a blank name or an
	// absent chunk folder, and ErrorColor for failed requests, a taken name or an invalid chunk
	// id.
	const FLinearColor WarningColor(1.0f, 0.65f, 0.2f, 1.0f);
	const FLinearColor ErrorColor(1.0f, 0.35f, 0.35f, 1.0f);
	const FLinearColor SuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor ProgressColor(0.3f, 0.6f, 0.9f, 1.0f);
	const FLinearColor SelectedTint(0.15f, 0.55f, 0.25f, 1.0f);

	/** A fresh server and project; logged in unless told otherwise, so that the session names the server. */
	struct FBackupWorld
	{
		// The null check comes first, so without a server no login is tried. With bLogIn false a
		// running server is enough and the project has no login cookie, which makes list requests
		// fail at once.
		explicit FBackupWorld(FAutomationTestBase& Test, bool bLogIn = true)
			: World(Test)
			, bReady(World.Server != nullptr
				  && (!bLogIn || Test.TestTrue(TEXT("the developer logged in"), World.LogInAsDeveloper()->bOk)))
		{
		}

		/** Writes a file of the chunk's folder; returns its full path. */
		FString WriteChunkFile(const FString& RelativePath, const FString& Text) const
		{
			// Writes to the folder that the backup button reads, so the file must be there before
			// the click.
			return WriteSaveText(FVandelChunkTools::ChunkDiskDir(ChunkId), RelativePath, Text);
		}

		// Stores the file directly in the server, past the uploader, so it does not add to the
		// counted upload requests.
		void PutBackup(const FString& Name, const FString& RelativePath, const FString& Text) const
		{
			World.Server->PutFile(TEXT("backup"), Name, RelativePath, Utf8Bytes(Text));
		}

		/** The relative paths the server keeps for a backup, sorted. */
		TArray<FString> ListBackupFiles(const FString& Name) const
		{
			TArray<FString> Paths;
			for (const FVandelServerFile& File : World.Server->ListFiles(TEXT("backup"), Name))
			{
				Paths.Add(File.Path);
			}
			// Sorting frees the comparisons from the order in which the server lists its files.
			Paths.Sort();
			return Paths;
		}

		// Must stay declared before bReady, whose initializer uses the server and the login of
		// this member.
		FVandelServerWorld World;
		bool bReady;
	};

	// Name is the full backup name with its prefix, and Files counts only what was sent: "4001_rt"
	// and 2 give "备份完成: 4001_rt (2 个文件) ✅".
	FString BackupDoneText(const FString& Name, int32 Files)
	{
		return FString::Printf(TEXT("备份完成: %s (%d 个文件) ✅"), *Name, Files);
	}

	// A restore goes into a folder named after the backup, not into the chunk's own folder:
	// "4001_rt" and "Sub/B.uasset" give MetaHumans/4001_rt/Sub/B.uasset under the project's
	// content.
	FString RestoredPath(const FString& BackupName, const FString& RelativePath)
	{
		return FPaths::ProjectContentDir() / TEXT("MetaHumans") / BackupName / RelativePath;
	}

	// Asks the uploader, not a window, so it also works for a job whose window is already gone.
	bool WaitForBackupIdle()
	{
		return PumpUntil([]() { return !FVandelUploader::IsBackupBusy(); });
	}
}

// Checks how the typed text becomes a backup name, and that a refused name is answered in the
// window without a request.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowNameRulesTest, "VandelEditor.BackupWindow.NameRules",
	BackupWindowTestFlags)

bool FVandelBackupWindowNameRulesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		/** Typed over the pre-filled name; null keeps it. */
		const TCHAR* Typed;
		/** The backup made, or empty when the name is refused with Status. */
		const TCHAR* BackupName;
		const TCHAR* Status;
	};
	// The text is trimmed, a blank one is refused, the prefix is added unless it is there already,
	// and the result is then checked. So " 正式版 " becomes "4001_正式版", "4001_正式版" does not get a
	// second prefix, and the refusal of "a/b" names "4001_a/b".
	const FCase Cases[] = {
		{nullptr, TEXT("4001_名称_20260824"), TEXT("")},
		{TEXT("正式版"), TEXT("4001_正式版"), TEXT("")},
		{TEXT("4001_正式版"), TEXT("4001_正式版"), TEXT("")},
		{TEXT(" 正式版 "), TEXT("4001_正式版"), TEXT("")},
		{TEXT("  4001_正式版"), TEXT("4001_正式版"), TEXT("")},
		{TEXT("   "), TEXT(""), TEXT("请填写备份名称")},
		// A name that is no single folder name could be backed up but never restored.
		{TEXT("a/b"), TEXT(""), TEXT("备份名称不合法: 4001_a/b")},
		{TEXT("x:y"), TEXT(""), TEXT("备份名称不合法: 4001_x:y")},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Typed ? FString::Printf(TEXT("\"%s\""), Case.Typed) : FString(TEXT("pre-filled"));
		// Each case needs its own server: four of them make "4001_正式版", and on a shared one the
		// second would be refused as an existing name.
		FBackupWorld Backups(*this);
		if (!Backups.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		Backups.WriteChunkFile(TEXT("Hero.uasset"), TEXT("hero"));
		TUniquePtr<FVandelBackupWindowUnderTest> Window;
		{
			// The window pre-fills its name while it is built, so the clock is fixed just for that
			// moment and the name ends in 20260824. The window is held by a pointer declared
			// outside this block, so it outlives the clock.
			FScopedManualClock Clock(0.0, FDateTime(2026, 8, 24, 12));
			Window = MakeUnique<FVandelBackupWindowUnderTest>(ChunkId);
		}
		if (Case.Typed)
		{
			Window->TypeName(Case.Typed);
		}
		// Once this row shows, the opening fetch has been answered, so the request count below
		// starts from a known 1.
		Window->WaitForEntries({NoBackups});
		TestTrue(FString::Printf(TEXT("%s: backup clicked"), *What), Window->Click(BackupButton));
		// Tests the first character: an empty expected name marks a case that must be refused.
		if (!*Case.BackupName)
		{
			TestEqual(FString::Printf(TEXT("%s: refused"), *What), Window->ReadStatus(), FString(Case.Status));
			TestEqual(FString::Printf(TEXT("%s: as a warning"), *What), Window->ReadStatusColor(), WarningColor);
			// The single request is the fetch made on opening; a name check would have made it
			// two.
			TestEqual(FString::Printf(TEXT("%s: nothing asked of the server"), *What),
				CountSettledRequests(*Backups.World.Server, ListBackupsPath), 1);
			continue;
		}
		TestTrue(FString::Printf(TEXT("%s: backed up"), *What),
			Window->WaitForStatus(BackupDoneText(Case.BackupName, 1)));
		TestEqual(FString::Printf(TEXT("%s: on the server"), *What), Backups.ListBackupFiles(Case.BackupName),
			TArray<FString>{TEXT("Hero.uasset")});
	}
	return true;
}

// A backup must not overwrite one on the server, and when the server cannot say what exists, the
// backup must not start.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowDuplicateTest, "VandelEditor.BackupWindow.ExistingNameRefused",
	BackupWindowTestFlags)

bool FVandelBackupWindowDuplicateTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.WriteChunkFile(TEXT("Hero.uasset"), TEXT("new"));
	Backups.PutBackup(TEXT("4001_Old"), TEXT("Hero.uasset"), TEXT("old"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	Window.WaitForEntries({TEXT("4001_Old")});

	// Differs from the stored "4001_Old" only in case, so the comparison has to ignore case. The
	// refusal repeats the name as typed.
	Window.TypeName(TEXT("4001_old"));
	Window.Click(BackupButton);
	TestTrue(TEXT("a name on the server in another case is refused"),
		Window.WaitForStatus(TEXT("备份名称已存在，不能覆盖: 4001_old\n请换个名称")));
	TestEqual(TEXT("as an error"), Window.ReadStatusColor(), ErrorColor);

	// A list that cannot be read may hold the name: nothing is sent over what may exist.
	const FVandelServerFault UnreadableLists[] = {
		FVandelServerFault::Reply(500),
		FVandelServerFault::Reply(200, TEXT("oops"), TEXT("text/plain")),
		FVandelServerFault::Reply(200, TEXT("{\"backups\": [{\"name\": \"4001_Old\"}]}")),
	};
	// The three replies are a server error, a body that is not JSON, and JSON that holds objects
	// where names are expected. The last one does contain the taken name, but in a form the window
	// does not read.
	for (const FVandelServerFault& Fault : UnreadableLists)
	{
		Backups.World.Server->SetFault(ListBackupsPath, Fault);
		// Clicking with a blank name puts another message in the status line. Without it, the
		// error left by the previous pass would satisfy the wait below before the new check had
		// answered.
		Window.TypeName(TEXT(""));
		Window.Click(BackupButton);
		Window.TypeName(TEXT("Old"));
		Window.Click(BackupButton);
		TestTrue(FString::Printf(TEXT("%s: a failed check stops the backup"), *Fault.Body),
			Window.WaitForStatus(TEXT("无法获取备份列表，请检查网络/Cookie")));
		TestEqual(TEXT("as an error"), Window.ReadStatusColor(), ErrorColor);
	}
	// Covers the duplicate name and the three failed checks together.
	TestEqual(TEXT("nothing was uploaded"), CountSettledRequests(*Backups.World.Server, BackupUploadPath), 0);
	TestEqual(TEXT("the old backup is untouched"), Backups.ListBackupFiles(TEXT("4001_Old")),
		TArray<FString>{TEXT("Hero.uasset")});
	return true;
}

// While a name check is waiting for its answer, another click must not start a second backup.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowOneCheckTest, "VandelEditor.BackupWindow.OneNameCheckAtATime",
	BackupWindowTestFlags)

bool FVandelBackupWindowOneCheckTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.WriteChunkFile(TEXT("Hero.uasset"), TEXT("hero"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	Window.TypeName(TEXT("once"));
	Window.WaitForEntries({NoBackups});
	// Holds back one list reply for 500 ms, long enough to look at the button while the check is
	// pending. It is set after the first list has arrived, since the opening fetch would otherwise
	// use it up, and with Times at 1 the fetch after the backup is not delayed.
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 500;
	Slow.Times = 1;
	Backups.World.Server->SetFault(ListBackupsPath, Slow);
	TestTrue(TEXT("the first click starts the check"), Window.Click(BackupButton));
	TestFalse(TEXT("the button waits for the check"), Window.CanUse(BackupButton));
	TestFalse(TEXT("a second click is not delivered"), Window.Click(BackupButton));
	TestTrue(TEXT("one backup"), Window.WaitForStatus(BackupDoneText(TEXT("4001_once"), 1)));
	// The chunk has one file, so a second backup would show here as a second upload.
	TestEqual(TEXT("one file sent once"), CountSettledRequests(*Backups.World.Server, BackupUploadPath), 1);
	TestTrue(TEXT("usable again"), Window.CanUse(BackupButton));
	return true;
}

// Follows one backup from the chunk's folder to the server and back to disk, checking list, bar
// and buttons at each stage.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowRoundTripTest, "VandelEditor.BackupWindow.BackupThenRestore",
	BackupWindowTestFlags)

bool FVandelBackupWindowRoundTripTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.WriteChunkFile(TEXT("A.uasset"), TEXT("alpha"));
	Backups.WriteChunkFile(TEXT("Sub/B.uasset"), TEXT("beta"));
	// Only uasset files are backed up, so this one must appear neither in the count of 2 nor on
	// the server.
	Backups.WriteChunkFile(TEXT("notes.txt"), TEXT("not an asset"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	// Read before anything is pumped, so the answer cannot have replaced the loading row yet.
	TestEqual(TEXT("the list is being fetched"), Window.ReadEntries(), TArray<FString>{Loading});
	TestEqual(TEXT("the bar starts empty"), Window.ReadProgress(), 0.0f);
	TestFalse(TEXT("nothing to download yet"), Window.CanUse(DownloadButton));
	Window.WaitForEntries({NoBackups});

	Window.TypeName(TEXT("rt"));
	Window.Click(BackupButton);
	const FString Done = BackupDoneText(TEXT("4001_rt"), 2);
	TestTrue(TEXT("backed up"), Window.WaitForStatus(Done));
	TestEqual(TEXT("the last report is the job's closing progress"), Window.ReadStatusColor(), ProgressColor);
	TestEqual(TEXT("the bar is full"), Window.ReadProgress(), 1.0f);
	// Nobody clicks refresh here: the end of the job starts this fetch.
	TestTrue(TEXT("the list is fetched again"), Window.WaitForEntries({TEXT("4001_rt")}));
	TestEqual(TEXT("the server has the chunk's assets"), Backups.ListBackupFiles(TEXT("4001_rt")),
		TArray<FString>{TEXT("A.uasset"), TEXT("Sub/B.uasset")});
	TestEqual(TEXT("not selected yet"), Window.ReadEntryTint(TEXT("4001_rt")), FLinearColor::White);

	// A click on an entry stores the choice and fetches the list anew. The choice does not depend
	// on the rows, so download is usable while only the loading row is shown, and the mark returns
	// with the entry.
	TestTrue(TEXT("the entry clicked"), Window.ClickEntry(TEXT("4001_rt")));
	TestEqual(TEXT("the list is fetched again at once"), Window.ReadEntries(), TArray<FString>{Loading});
	TestTrue(TEXT("download is possible at once"), Window.CanUse(DownloadButton));
	TestTrue(TEXT("the list is back"), Window.WaitForEntries({TEXT("4001_rt")}));
	TestEqual(TEXT("the chosen backup is marked"), Window.ReadEntryTint(TEXT("4001_rt")), SelectedTint);

	Window.Click(DownloadButton);
	TestTrue(TEXT("restored"), Window.WaitForStatus(TEXT("下载备份完成: 4001_rt (2 个文件) ✅")));
	TestEqual(TEXT("the bar is full"), Window.ReadProgress(), 1.0f);
	// The restored files are compared by content, and the one in "Sub" shows that subfolders
	// survive the trip.
	TestEqual(TEXT("first file"), ReadTextOrMissing(RestoredPath(TEXT("4001_rt"), TEXT("A.uasset"))),
		FString(TEXT("alpha")));
	TestEqual(TEXT("second file"), ReadTextOrMissing(RestoredPath(TEXT("4001_rt"), TEXT("Sub/B.uasset"))),
		FString(TEXT("beta")));
	return true;
}

// Two failures are covered: one that the server reports during the job, and one that the uploader
// finds before it sends anything.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowFailedJobTest, "VandelEditor.BackupWindow.FailedJobEmptiesTheBar",
	BackupWindowTestFlags)

bool FVandelBackupWindowFailedJobTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.WriteChunkFile(TEXT("A.uasset"), TEXT("alpha"));
	Backups.WriteChunkFile(TEXT("B.uasset"), TEXT("beta"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	Window.WaitForEntries({NoBackups});
	// The fault sits on the upload path alone, so the name check passes and the job itself meets
	// the 401.
	FVandelServerFault Expired = FVandelServerFault::Reply(401);
	Backups.World.Server->SetFault(BackupUploadPath, Expired);
	Window.TypeName(TEXT("late"));
	Window.Click(BackupButton);
	TestTrue(TEXT("the job's message"), Window.WaitForStatus(TEXT("认证失败，Cookie 已失效，请重新登录")));
	TestEqual(TEXT("as an error"), Window.ReadStatusColor(), ErrorColor);
	TestEqual(TEXT("the bar is empty"), Window.ReadProgress(), 0.0f);
	// The three requests are the opening fetch, the name check and the fetch after the failed job,
	// so a failed job refreshes the list just as a successful one does.
	TestTrue(TEXT("the list is fetched again"),
		PumpUntil([&Backups]() { return Backups.World.Server->GetRequests(ListBackupsPath).Num() == 3; }));

	// A refusal that the uploader gives from inside the job call is shown the same way.
	Backups.World.Server->SetFault(BackupUploadPath, FVandelServerFault());
	// Only the files go and the folder stays. Without the folder the window would refuse by itself
	// with another message, and the uploader would not be reached.
	IFileManager::Get().Delete(*(FVandelChunkTools::ChunkDiskDir(ChunkId) / TEXT("A.uasset")));
	IFileManager::Get().Delete(*(FVandelChunkTools::ChunkDiskDir(ChunkId) / TEXT("B.uasset")));
	Window.TypeName(TEXT("empty"));
	Window.Click(BackupButton);
	// The name check has to be answered before the job is called, hence the wait. Only the fixed
	// start of the message is compared.
	TestTrue(TEXT("no asset to back up"),
		PumpUntil([&Window]() { return Window.ReadStatus().StartsWith(TEXT("未找到可备份的 uasset 文件: ")); }));
	TestEqual(TEXT("as an error"), Window.ReadStatusColor(), ErrorColor);
	return true;
}

// Checks what the opening fetch leaves in the list and the status line for a good answer and for
// three bad ones.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowListStatesTest, "VandelEditor.BackupWindow.ListStates",
	BackupWindowTestFlags)

bool FVandelBackupWindowListStatesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		// Unset lets the server answer with the backups it really holds.
		TOptional<FVandelServerFault> Fault;
		TArray<FString> Entries;
		const TCHAR* Status;
	};
	// The good case expects "4001_b" before "4001_a", an order that sorting by name would not
	// give. The bad cases expect no rows at all, although the server holds both backups.
	const FCase Cases[] = {
		{TEXT("backups"), {}, {TEXT("4001_b"), TEXT("4001_a")}, TEXT("")},
		{TEXT("no JSON object"), FVandelServerFault::Reply(200, TEXT("oops"), TEXT("text/plain")), {},
			TEXT("获取备份列表失败")},
		{TEXT("objects for names"), FVandelServerFault::Reply(200, TEXT("{\"backups\": [{\"name\": \"4001_a\"}]}")), {},
			TEXT("获取备份列表失败")},
		{TEXT("server error"), FVandelServerFault::Reply(500), {}, TEXT("获取备份列表失败")},
	};
	for (const FCase& Case : Cases)
	{
		FBackupWorld Backups(*this);
		if (!Backups.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		Backups.PutBackup(TEXT("4001_b"), TEXT("x.uasset"), TEXT("x"));
		Backups.PutBackup(TEXT("4001_a"), TEXT("x.uasset"), TEXT("x"));
		if (Case.Fault.IsSet())
		{
			// Has to come before the window is built, because building it sends the request.
			Backups.World.Server->SetFault(ListBackupsPath, Case.Fault.GetValue());
		}
		FVandelBackupWindowUnderTest Window(ChunkId);
		// The loading row counts as an entry, so an empty list is matched only after the answer
		// has come.
		TestTrue(FString::Printf(TEXT("%s: entries"), Case.What), Window.WaitForEntries(Case.Entries));
		TestEqual(FString::Printf(TEXT("%s: status"), Case.What), Window.ReadStatus(), FString(Case.Status));
		if (*Case.Status)
		{
			TestEqual(FString::Printf(TEXT("%s: as an error"), Case.What), Window.ReadStatusColor(), ErrorColor);
		}
	}
	return true;
}

// Without a local folder there is nothing to back up, but existing backups must still be
// restorable.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowNoFolderTest,
	"VandelEditor.BackupWindow.WithoutTheChunkFolderOnlyRestores", BackupWindowTestFlags)

bool FVandelBackupWindowNoFolderTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	// Exists on the server only; since no chunk file is written, the chunk has no folder on disk.
	Backups.PutBackup(TEXT("4001_saved"), TEXT("Body/x.uasset"), TEXT("saved"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	Window.WaitForEntries({TEXT("4001_saved")});
	// The folder is checked before the name, so the refusal can be read without waiting and the
	// list request count stays at 1.
	Window.Click(BackupButton);
	TestEqual(TEXT("refused at once"), Window.ReadStatus(),
		FString(TEXT("本地没有该 Chunk 的文件夹，无法备份；可以点选已有备份后下载。")));
	TestEqual(TEXT("as a warning"), Window.ReadStatusColor(), WarningColor);
	TestEqual(TEXT("nothing asked of the server"), CountSettledRequests(*Backups.World.Server, ListBackupsPath), 1);

	// No entry has been chosen, so this click must change nothing and the earlier refusal still
	// stands.
	Window.Click(DownloadButton);
	TestEqual(TEXT("the download button waits for a choice"), Window.ReadStatus(),
		FString(TEXT("本地没有该 Chunk 的文件夹，无法备份；可以点选已有备份后下载。")));
	Window.ClickEntry(TEXT("4001_saved"));
	Window.WaitForEntries({TEXT("4001_saved")});
	Window.Click(DownloadButton);
	TestTrue(TEXT("restored"), Window.WaitForStatus(TEXT("下载备份完成: 4001_saved (1 个文件) ✅")));
	TestEqual(TEXT("under MetaHumans and the backup's name"),
		ReadTextOrMissing(RestoredPath(TEXT("4001_saved"), TEXT("Body/x.uasset"))), FString(TEXT("saved")));
	// The restore makes the folder "4001_saved", so the chunk itself remains without one.
	TestFalse(TEXT("the chunk's own folder is not made"),
		FPaths::DirectoryExists(FVandelChunkTools::ChunkDiskDir(ChunkId)));
	return true;
}

// Without a cookie a list request fails before the call returns, so its callback runs while the
// click is still being handled. The window must cope with an answer that arrives this early.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowNoCookieTest, "VandelEditor.BackupWindow.AnswersInsideTheClick",
	BackupWindowTestFlags)

bool FVandelBackupWindowNoCookieTest::RunTest(const FString& Parameters)
{
	{
		// This world lives in its own block so that it is gone before the logged-in one is built.
		FBackupWorld Backups(*this, false);
		if (!Backups.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		Backups.WriteChunkFile(TEXT("A.uasset"), TEXT("alpha"));
		FVandelBackupWindowUnderTest Window(ChunkId);
		TestEqual(TEXT("without a cookie the list fails at once"), Window.ReadStatus(),
			FString(TEXT("获取备份列表失败")));
		// Not even the loading row may remain, since the failure came while the window was being
		// built.
		TestEqual(TEXT("and stays empty"), Window.ReadEntries(), TArray<FString>());
		Window.Click(BackupButton);
		TestEqual(TEXT("the name check fails at once"), Window.ReadStatus(),
			FString(TEXT("无法获取备份列表，请检查网络/Cookie")));
		TestTrue(TEXT("the button is usable again"), Window.CanUse(BackupButton));
	}

	// An entry's click removes the entry itself, and here the list's answer comes inside that click.
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.PutBackup(TEXT("4001_x"), TEXT("x.uasset"), TEXT("x"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	Window.WaitForEntries({TEXT("4001_x")});
	// Removed only after the list has arrived, so there is an entry to click and the request made
	// by that click finds no cookie.
	IFileManager::Get().Delete(*Backups.World.Project.GetCachePath(TEXT("cookies.txt")));
	TestTrue(TEXT("the entry clicked"), Window.ClickEntry(TEXT("4001_x")));
	TestEqual(TEXT("the list failed inside the click"), Window.ReadStatus(), FString(TEXT("获取备份列表失败")));
	TestEqual(TEXT("the list is empty"), Window.ReadEntries(), TArray<FString>());
	TestTrue(TEXT("the choice was kept"), Window.CanUse(DownloadButton));
	return true;
}

// An id that leads out of its parent folder must be refused before it reaches the disk or the
// server.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowUnsafeIdTest, "VandelEditor.BackupWindow.UnsafeChunkIdRefused",
	BackupWindowTestFlags)

bool FVandelBackupWindowUnsafeIdTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	const FString Climbing(TEXT("../4001"));
	// The folder and an asset really exist, so the refusal can only come from the id and not from
	// something absent.
	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(Climbing), true);
	WriteSaveText(FVandelChunkTools::ChunkDiskDir(Climbing), TEXT("A.uasset"), TEXT("alpha"));
	FVandelBackupWindowUnderTest Window(Climbing);
	TestEqual(TEXT("named at once"), Window.ReadStatus(), FString(TEXT("Chunk ID 不合法: ../4001")));
	TestEqual(TEXT("as an error"), Window.ReadStatusColor(), ErrorColor);
	Window.Click(BackupButton);
	TestEqual(TEXT("no backup"), Window.ReadStatus(), FString(TEXT("Chunk ID 不合法: ../4001")));
	// Zero, not one: for such an id even the opening fetch is left out.
	TestEqual(TEXT("nothing asked of the server"), CountSettledRequests(*Backups.World.Server, ListBackupsPath), 0);
	TestEqual(TEXT("nothing sent"), CountSettledRequests(*Backups.World.Server, BackupUploadPath), 0);
	return true;
}

// A running job must block both job buttons, while refresh, close and the entries keep working.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowBusyTest,
	"VandelEditor.BackupWindow.JobButtonsWaitForTheRunningJob", BackupWindowTestFlags)

bool FVandelBackupWindowBusyTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.WriteChunkFile(TEXT("A.uasset"), TEXT("alpha"));
	Backups.PutBackup(TEXT("4001_old"), TEXT("x.uasset"), TEXT("x"));
	FVandelBackupWindowUnderTest Window(ChunkId);
	Window.WaitForEntries({TEXT("4001_old")});
	// Chooses a backup first; otherwise the download button would be off for lack of a choice and
	// prove nothing about the job.
	Window.ClickEntry(TEXT("4001_old"));
	Window.WaitForEntries({TEXT("4001_old")});
	// 20 seconds keep the upload open while the buttons are examined; the test ends the job itself
	// by cancelling.
	FVandelServerFault Hold;
	Hold.DelayMilliseconds = 20000;
	Backups.World.Server->SetFault(BackupUploadPath, Hold);
	Window.TypeName(TEXT("held"));
	Window.Click(BackupButton);
	// The click starts with the name check, so the job begins only after some pumping.
	if (!TestTrue(TEXT("the backup runs"), PumpUntil([]() { return FVandelUploader::IsBackupBusy(); })))
	{
		return false;
	}
	TestFalse(TEXT("no second backup"), Window.CanUse(BackupButton));
	TestFalse(TEXT("no download meanwhile"), Window.CanUse(DownloadButton));
	TestTrue(TEXT("refresh stays usable"), Window.CanUse(TEXT("刷新备份列表")));
	TestTrue(TEXT("close stays usable"), Window.CanUse(TEXT("关闭")));
	TestTrue(TEXT("entries stay usable"), Window.ClickEntry(TEXT("4001_old")));
	// The buttons are read right after this call with no wait, so cancelling has to end the job
	// before it returns.
	FVandelUploader::CancelAllTransfers();
	TestTrue(TEXT("both usable after the job"), Window.CanUse(BackupButton) && Window.CanUse(DownloadButton));
	return true;
}

// Closing the window must neither stop a running job nor let the job or a pending list request
// keep the window's content alive.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupWindowClosedTest, "VandelEditor.BackupWindow.ClosedWithAJobRunning",
	BackupWindowTestFlags)

bool FVandelBackupWindowClosedTest::RunTest(const FString& Parameters)
{
	FBackupWorld Backups(*this);
	if (!Backups.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	Backups.WriteChunkFile(TEXT("A.uasset"), TEXT("alpha"));
	Backups.WriteChunkFile(TEXT("B.uasset"), TEXT("beta"));
	// Weak and declared outside the block, so it can tell afterwards whether the content was
	// released.
	TWeakPtr<const SWidget> Content;
	{
		FVandelBackupWindowUnderTest Window(ChunkId);
		Content = Window.GetWindow()->GetContent();
		Window.WaitForEntries({NoBackups});

		// The close button asks the window to close, so the host's guard decides.
		int32 CloseRequests = 0;
		Window.GetWindow()->SetRequestDestroyWindowOverride(FRequestDestroyWindowOverride::CreateLambda(
			[&CloseRequests](const TSharedRef<SWindow>&) { ++CloseRequests; }));
		Window.Click(TEXT("关闭"));
		TestEqual(TEXT("the close button asks the host"), CloseRequests, 1);
		TestTrue(TEXT("which kept it open"), FSlateTestDriver::IsOpen(Window.GetWindow()));
		// The empty delegate takes the guard away again, so the next click on close really closes
		// the window.
		Window.GetWindow()->SetRequestDestroyWindowOverride(FRequestDestroyWindowOverride());

		// Delaying both paths by 300 ms leaves an upload and a list request unanswered when the
		// window closes.
		FVandelServerFault Slow;
		Slow.DelayMilliseconds = 300;
		Backups.World.Server->SetFault(BackupUploadPath, Slow);
		Backups.World.Server->SetFault(ListBackupsPath, Slow);
		Window.TypeName(TEXT("closing"));
		Window.Click(BackupButton);
		// Waits until the name check has passed and the job has begun; closing earlier would test
		// only an abandoned check.
		PumpUntil([]() { return FVandelUploader::IsBackupBusy(); });
		Window.Click(TEXT("刷新备份列表"));
		Window.Click(TEXT("关闭"));
		// Slate destroys a window asked to close on a later tick, so one is needed before looking.
		FSlateTestDriver().Tick();
		TestFalse(TEXT("closed"), FSlateTestDriver::IsOpen(Window.GetWindow()));
	}
	TestFalse(TEXT("the closed window let go of its content"), Content.IsValid());
	TestTrue(TEXT("the job ran on to its end without the window"), WaitForBackupIdle());
	// Opening, name check and refresh make three, so the refresh has reached the server before the
	// test ends.
	PumpUntil([&Backups]() { return Backups.World.Server->GetRequests(ListBackupsPath).Num() >= 3; });
	// With two files, the job still had work to do after the window was gone.
	TestEqual(TEXT("and did its work"), Backups.ListBackupFiles(TEXT("4001_closing")),
		TArray<FString>{TEXT("A.uasset"), TEXT("B.uasset")});
	return true;
}

#endif
