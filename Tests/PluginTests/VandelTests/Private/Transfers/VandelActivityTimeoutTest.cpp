// Transfers end when no byte has moved for a while, never at the HTTP layer's total time limit.
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "HttpModule.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelActivityTimeoutTest, "Vandel.Transfer.NotCutOffByTheTotalTimeLimit",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelActivityTimeoutTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("A.uasset"), ToUtf8(TEXT("server a")));
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 1500;
	World.Server->SetFault(TEXT("/admin/developer/get-uasset"), Slow);
	// A total limit shorter than the transfer: the engine's default stands for any total a large pak would exceed.
	const float OldTimeout = FHttpModule::Get().GetHttpTimeout();
	FHttpModule::Get().SetHttpTimeout(1.0f);
	const TSharedRef<FVandelJobRecord> Down = RunJob([&Url](const FVandelJobCallbacks& Callbacks)
	{
		FVandelUploader::DownloadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			nullptr);
	});
	FHttpModule::Get().SetHttpTimeout(OldTimeout);
	TestTrue(TEXT("the slow download completes: ") + Down->Message, Down->bOk);
	TestEqual(TEXT("and is written"), ReadFileText(GetChunkFilePath(TEXT("61"), TEXT("A.uasset"))).Get(FString()),
		FString(TEXT("server a")));
	return true;
}

#endif
