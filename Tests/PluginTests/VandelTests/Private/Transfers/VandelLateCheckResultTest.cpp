// Checks and syncs hash in the background: a result that comes back after a cancel or a newer check changes nothing.
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Async/Async.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/PlatformProcess.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "Misc/StandInEngineLoop.h"
#include "Testing/HttpRequestsInFlight.h"

#include <atomic>

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LateResultTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	const TCHAR* const ListPath = TEXT("/admin/developer/list-uasset");

	/**
	 * Several read buffers long, so that its hash is streamed. The background hold, not the size, keeps the hashing
	 * from finishing before the test interrupts the check.
	 */
	const FString& BigContent()
	{
		static const FString Content = FString::ChrN(4 * 1024 * 1024, TEXT('v'));
		return Content;
	}

	/** A chunk file the server lists with the same content, so that every check and sync must hash it. */
	void PutBigFileOnBothSides(FVandelTestServer& Server)
	{
		WriteChunkFile(TEXT("61"), TEXT("Big.uasset"), BigContent(), 1700000000.0);
		Server.PutFile(TEXT("chunk"), TEXT("61"), TEXT("Big.uasset"), ToUtf8(BigContent()), 1700000000.0);
	}

	struct FStatusCalls
	{
		int32 Calls = 0;
		bool bOk = false;
		bool bUpToDate = false;
	};

	TSharedRef<FStatusCalls> StartCheck(const FString& Url)
	{
		const TSharedRef<FStatusCalls> Result = MakeShared<FStatusCalls>();
		FVandelUploader::CheckChunkUpToDate(TEXT("61"), Url, FString(),
			[Result](bool bOk, bool bUpToDate, const TArray<FString>&, const TArray<FString>&, const FString&)
		{
			++Result->Calls;
			Result->bOk = bOk;
			Result->bUpToDate = bOk && bUpToDate;
		});
		return Result;
	}

	/**
	 * Keeps every background thread busy until released: the hashing that a check or sync sends there meanwhile waits
	 * behind it, so the test can act while that work is certainly still to come.
	 */
	class FBackgroundHold
	{
	public:
		FBackgroundHold()
		{
			// More than any machine has background threads; the ones that do not start at once wait in the queue.
			for (int32 Index = 0; Index < 64; ++Index)
			{
				AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [Released = Released]()
				{
					while (!*Released)
					{
						FPlatformProcess::Sleep(0.001f);
					}
				});
			}
		}

		~FBackgroundHold() { Release(); }

		void Release() { *Released = true; }

	private:
		const TSharedRef<std::atomic<bool>, ESPMode::ThreadSafe> Released =
			MakeShared<std::atomic<bool>, ESPMode::ThreadSafe>(false);
	};

	/** Runs frames until one more list reply than RepliesBefore has reached its completion handler. */
	void PumpUntilListReplied(int32 RepliesBefore)
	{
		PumpUntil([RepliesBefore]() { return FHttpRequestsInFlight::GetNumCompleted(ListPath) > RepliesBefore; });
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLateStatusResultTest, "Vandel.Status.LateResultAfterCancelOrNewerCheck",
	LateResultTestFlags)

bool FVandelLateStatusResultTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	PutBigFileOnBothSides(*World.Server);

	FBackgroundHold CancelledHold;
	const TSharedRef<FStatusCalls> Cancelled = StartCheck(Url);
	PumpUntilListReplied(FHttpRequestsInFlight::GetNumCompleted(ListPath));
	FVandelUploader::CancelAllTransfers();
	TestTrue(TEXT("a cancelled check answers at the cancel, as failed"), Cancelled->Calls == 1 && !Cancelled->bOk);
	CancelledHold.Release();
	PumpUntilSettled();
	TestEqual(TEXT("and its late result adds nothing"), Cancelled->Calls, 1);

	FBackgroundHold OlderHold;
	const TSharedRef<FStatusCalls> Older = StartCheck(Url);
	PumpUntilListReplied(FHttpRequestsInFlight::GetNumCompleted(ListPath));
	const TSharedRef<FStatusCalls> Newer = StartCheck(Url);
	OlderHold.Release();
	PumpUntilSettled();
	TestEqual(TEXT("a superseded check reports nothing"), Older->Calls, 0);
	TestTrue(TEXT("the newer check reports once, up to date"), Newer->Calls == 1 && Newer->bUpToDate);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLateSyncComparisonTest, "Vandel.Sync.LateComparisonAfterCancel",
	LateResultTestFlags)

bool FVandelLateSyncComparisonTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	PutBigFileOnBothSides(*World.Server);

	using FStartSync = void (*)(const FString&, const FString&, const FString&, const FOnVandelTransferDone&,
		const FOnVandelTransferProgress&, const TArray<FString>*);
	struct FSyncCase
	{
		const TCHAR* What;
		FStartSync Start;
		/** The one file the sync finds to move, made on its side before the sync. */
		const TCHAR* NewFile;
		bool bNewOnServer;
	};
	const FSyncCase Cases[] = {
		{TEXT("upload"), &FVandelUploader::UploadChunkUAssets, TEXT("New.uasset"), false},
		{TEXT("download"), &FVandelUploader::DownloadChunkUAssets, TEXT("Fresh.uasset"), true},
	};
	for (const FSyncCase& Case : Cases)
	{
		const FString What = Case.What;
		if (Case.bNewOnServer)
		{
			World.Server->PutFile(TEXT("chunk"), TEXT("61"), Case.NewFile, ToUtf8(TEXT("fresh")), 1700000000.0);
		}
		else
		{
			WriteChunkFile(TEXT("61"), Case.NewFile, TEXT("new"));
		}
		FVandelSelectionScript Selection;
		Selection.AnswerInside({true}, false);
		const FVandelJobCallbacks Callbacks;
		const int32 RepliesBefore = FHttpRequestsInFlight::GetNumCompleted(ListPath);
		FBackgroundHold Hold;
		Case.Start(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress, nullptr);
		PumpUntilListReplied(RepliesBefore);
		FVandelUploader::CancelAllTransfers();
		Hold.Release();
		const int32 ReportsAtCancel = Callbacks.Record->Progress.Num();
		PumpUntilSettled();
		TestEqual(What + TEXT(": no callback after the cancel"), Callbacks.Record->DoneCalls, 0);
		TestEqual(What + TEXT(": no progress after the cancel"), Callbacks.Record->Progress.Num(), ReportsAtCancel);
		TestEqual(What + TEXT(": no selection asked"), Selection.GetCalls().Num(), 0);
		TestFalse(What + TEXT(": no job running"), FVandelUploader::IsUploading());

		const TSharedRef<FVandelJobRecord> Next = RunJob([&Url, &Case](const FVandelJobCallbacks& Job)
		{ Case.Start(TEXT("61"), Url, FString(), Job.OnDone, Job.OnProgress, nullptr); });
		TestTrue(What + TEXT(": a new sync runs to its end"),
			Next->bOk && Selection.GetCalls().Num() == 1
				&& Selection.GetCalls()[0].Files == TArray<FString>{Case.NewFile});
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCancelMidHashTest, "Vandel.Status.CancelStopsEveryHashingThreadAtItsFile",
	LateResultTestFlags)

bool FVandelCancelMidHashTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// More files than threads, each listed with its own content, so that every one of them would be hashed.
	constexpr int32 NumFiles = 64;
	// The hashing runs on a worker and spreads over the others; each of them stops at the opening of a held file.
	const int32 HashingThreads = FMath::Min(FStandInEngineLoop::GetNumBackgroundWorkers(), NumFiles);
	for (int32 Index = 0; Index < NumFiles; ++Index)
	{
		const FString Name = FString::Printf(TEXT("Asset%d.uasset"), Index);
		const FString Content = FString::Printf(TEXT("content %d"), Index);
		FFileFaultInjection::HoldReads(WriteChunkFile(TEXT("61"), Name, Content, 1700000000.0));
		World.Server->PutFile(TEXT("chunk"), TEXT("61"), Name, ToUtf8(Content), 1700000000.0);
	}

	struct FHashCase
	{
		const TCHAR* What;
		TFunction<void()> Start;
		/** A cancelled check answers its caller at once, as ended; a cancelled sync reports nothing. */
		int32 Reports;
	};
	int32 Calls = 0;
	const FVandelJobCallbacks Callbacks;
	const FHashCase Cases[] = {
		{TEXT("status check"),
			[&]()
	{
		FVandelUploader::CheckChunkUpToDate(TEXT("61"), Url, FString(),
			[&Calls](bool, bool, const TArray<FString>&, const TArray<FString>&, const FString&) { ++Calls; });
	}, 1},
		{TEXT("upload sync"),
			[&]()
	{
		FVandelUploader::UploadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			nullptr);
	}, 0},
		{TEXT("download sync"),
			[&]()
	{
		FVandelUploader::DownloadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			nullptr);
	}, 0},
	};
	for (const FHashCase& Case : Cases)
	{
		const FString What = Case.What;
		const int32 ReadsBefore = FFileFaultInjection::GetNumHeldFileReads();
		const int32 ReportsBefore = Calls + Callbacks.Record->DoneCalls;
		Case.Start();
		TestTrue(What + TEXT(": hashes on every thread at once"),
			PumpUntil([ReadsBefore, HashingThreads]()
		{ return FFileFaultInjection::GetNumHeldFileReads() - ReadsBefore == HashingThreads; }));
		const int32 Waiting = FFileFaultInjection::GetNumHeldFileReads();
		FVandelUploader::CancelAllTransfers();
		FFileFaultInjection::ReleaseHeldReads();
		PumpUntilSettled();
		TestEqual(What + TEXT(": no file begun after the cancel"), FFileFaultInjection::GetNumHeldFileReads(), Waiting);
		TestEqual(What + TEXT(": reports"), Calls + Callbacks.Record->DoneCalls - ReportsBefore, Case.Reports);
		FFileFaultInjection::ClearAll();
		for (int32 Index = 0; Index < NumFiles; ++Index)
		{
			FFileFaultInjection::HoldReads(
				GetChunkFilePath(TEXT("61"), FString::Printf(TEXT("Asset%d.uasset"), Index)));
		}
	}
	FFileFaultInjection::ClearAll();
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCancelledPluginCheckTest,
	"Vandel.PluginContent.CancelledCheckReportsOnceAtOnce", LateResultTestFlags)

bool FVandelCancelledPluginCheckTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	const FString ManifestPath(TEXT("/api/plugin_content/manifest"));
	World.Server->PutFile(TEXT("plugin"), FString(), TEXT("Big.uasset"), ToUtf8(BigContent()), 1700000000.0);
	WriteFileAt(FPaths::Combine(FVandelUploader::GetPluginContentDir(), TEXT("Big.uasset")), BigContent());

	/** "files to download/files in the manifest" per call. */
	struct FCalls
	{
		TArray<FString> Results;
	};
	const auto StartPluginCheck = [&Url]()
	{
		const TSharedRef<FCalls> Calls = MakeShared<FCalls>();
		FVandelUploader::CheckPluginContent(Url, FString(),
			FOnVandelPluginContentChecked::CreateLambda([Calls](int32 ToDownload, int32 InManifest)
		{ Calls->Results.Add(FString::Printf(TEXT("%d/%d"), ToDownload, InManifest)); }));
		return Calls;
	};
	const FString Failed(TEXT("-1/0"));

	struct FCase
	{
		const TCHAR* What;
		/** The manifest reply is held back; otherwise it has come and the hashing waits behind busy threads. */
		bool bReplyPending;
	};
	for (const FCase Case : {FCase{TEXT("reply pending"), true}, FCase{TEXT("hashing"), false}})
	{
		const FString What = Case.What;
		const int32 RequestsBefore = World.Server->GetRequests(ManifestPath).Num();
		const int32 RepliesBefore = FHttpRequestsInFlight::GetNumCompleted(ManifestPath);
		FVandelServerFault Slow;
		Slow.DelayMilliseconds = Case.bReplyPending ? 1000 : 0;
		World.Server->SetFault(ManifestPath, Slow);
		FBackgroundHold Hold;
		const TSharedRef<FCalls> Cancelled = StartPluginCheck();
		if (Case.bReplyPending)
		{
			PumpUntil([&World, &ManifestPath, RequestsBefore]()
			{ return World.Server->GetRequests(ManifestPath).Num() > RequestsBefore; });
		}
		else
		{
			PumpUntil([&ManifestPath, RepliesBefore]()
			{ return FHttpRequestsInFlight::GetNumCompleted(ManifestPath) > RepliesBefore; });
		}
		FVandelUploader::CancelAllTransfers();
		TestEqual(What + TEXT(": told at the cancel, as failed"), FString::Join(Cancelled->Results, TEXT(" ")), Failed);
		Hold.Release();
		PumpUntilSettled();
		TestEqual(What + TEXT(": the late result adds nothing"), FString::Join(Cancelled->Results, TEXT(" ")), Failed);
	}

	World.Server->SetFault(ManifestPath, FVandelServerFault());
	const TSharedRef<FCalls> Next = StartPluginCheck();
	PumpUntil([&Next]() { return !Next->Results.IsEmpty(); });
	TestEqual(TEXT("a new check reports its result"), FString::Join(Next->Results, TEXT(" ")), FString(TEXT("0/1")));
	FVandelUploader::CancelAllTransfers();
	TestEqual(TEXT("a cancel after the result tells nothing more"), FString::Join(Next->Results, TEXT(" ")),
		FString(TEXT("0/1")));
	return true;
}

#endif
