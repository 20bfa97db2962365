// Checks and syncs hash in the background: a result that comes back after a cancel or a newer check changes nothing.
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LateResultTestFlags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	const TCHAR* const ListPath = TEXT("/admin/developer/list-uasset");

	/** Large enough that its hash is still being taken when the test interrupts the check. */
	const FString& BigContent()
	{
		static const FString Content = FString::ChrN(48 * 1024 * 1024, TEXT('v'));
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
		bool bUpToDate = false;
	};

	TSharedRef<FStatusCalls> StartCheck(const FString& Url)
	{
		const TSharedRef<FStatusCalls> Result = MakeShared<FStatusCalls>();
		FVandelUploader::CheckChunkUpToDate(TEXT("61"), Url, FString(), [Result](bool bOk, bool bUpToDate, const TArray<FString>&, const TArray<FString>&, const FString&)
		{
			++Result->Calls;
			Result->bUpToDate = bOk && bUpToDate;
		});
		return Result;
	}

	/** Runs frames until the server has answered one more list request, and a little longer, so the hashing has begun. */
	void PumpUntilListAnswered(FVandelTestServer& Server, int32 ListsBefore)
	{
		PumpUntil([&Server, ListsBefore]() { return Server.GetRequests(ListPath).Num() > ListsBefore; });
		PumpFor(0.05);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLateStatusResultTest, "Vandel.Status.LateResultAfterCancelOrNewerCheck", LateResultTestFlags)

bool FVandelLateStatusResultTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	PutBigFileOnBothSides(*World.Server);

	const TSharedRef<FStatusCalls> Cancelled = StartCheck(Url);
	PumpUntilListAnswered(*World.Server, 0);
	FVandelUploader::CancelAllTransfers();
	PumpFor(1.0);
	TestEqual(TEXT("a cancelled check reports nothing"), Cancelled->Calls, 0);

	const TSharedRef<FStatusCalls> Older = StartCheck(Url);
	PumpUntilListAnswered(*World.Server, 1);
	const TSharedRef<FStatusCalls> Newer = StartCheck(Url);
	PumpUntil([&Newer]() { return Newer->Calls > 0; });
	PumpFor(0.5);
	TestEqual(TEXT("a superseded check reports nothing"), Older->Calls, 0);
	TestTrue(TEXT("the newer check reports once, up to date"), Newer->Calls == 1 && Newer->bUpToDate);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLateSyncComparisonTest, "Vandel.Sync.LateComparisonAfterCancel", LateResultTestFlags)

bool FVandelLateSyncComparisonTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	PutBigFileOnBothSides(*World.Server);
	WriteChunkFile(TEXT("61"), TEXT("New.uasset"), TEXT("new"));

	FVandelSelectionScript Selection;
	Selection.AnswerInside({true}, false);
	const FVandelJobCallbacks Callbacks;
	FVandelUploader::UploadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress, nullptr);
	PumpUntilListAnswered(*World.Server, 0);
	FVandelUploader::CancelAllTransfers();
	const int32 ReportsAtCancel = Callbacks.Record->Progress.Num();
	PumpFor(1.0);
	TestEqual(TEXT("no callback after the cancel"), Callbacks.Record->DoneCalls, 0);
	TestEqual(TEXT("no progress after the cancel"), Callbacks.Record->Progress.Num(), ReportsAtCancel);
	TestEqual(TEXT("no selection asked"), Selection.GetCalls().Num(), 0);
	TestFalse(TEXT("no job running"), FVandelUploader::IsUploading());

	const TSharedRef<FVandelJobRecord> Next = RunJob([&Url](const FVandelJobCallbacks& Job)
	{
		FVandelUploader::UploadChunkUAssets(TEXT("61"), Url, FString(), Job.OnDone, Job.OnProgress, nullptr);
	});
	TestTrue(TEXT("a new sync runs to its end"), Next->bOk && Selection.GetCalls().Num() == 1 && Selection.GetCalls()[0].Files == TArray<FString>{TEXT("New.uasset")});
	return true;
}

#endif
