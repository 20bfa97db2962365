/*
 * Tests the plugin content side of FVandelUploader against a test server: comparing local files
 * with the server's manifest, and downloading the ones that differ. The first test follows one
 * successful round trip: check, download with a scripted selection, then a second check and
 * download that find nothing to fetch. The second feeds in odd and broken manifests and covers the
 * ways a selection can end. CheckContent pumps until its answer arrives, while StartDownload only
 * starts a job, so its callers pump the returned record. Files and faults set on the server stay
 * for the steps after them, so the order of the steps matters.
 */
#include "VandelLogin.h"
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags PluginContentTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	const TCHAR* const ManifestPath = TEXT("/api/plugin_content/manifest");
	const TCHAR* const FilePath = TEXT("/api/plugin_content/file");

	struct FCheckResult
	{
		int32 Calls = 0;
		int32 ToDownload = 0;
		int32 InManifest = 0;
		bool bOnGameThread = false;
	};

	TSharedRef<FCheckResult> CheckContent(const FString& Url)
	{
		// The callback holds its own reference to the result, so it has a live object to write to
		// whenever it runs.
		const TSharedRef<FCheckResult> Result = MakeShared<FCheckResult>();
		// The braces read the old count before the assignment replaces the whole struct, so a
		// second answer would show as Calls 2.
		FVandelUploader::CheckPluginContent(Url, FString(),
			FOnVandelPluginContentChecked::CreateLambda([Result](int32 ToDownload, int32 InManifest)
		{ *Result = {Result->Calls + 1, ToDownload, InManifest, IsInGameThread()}; }));
		PumpUntil([&Result]() { return Result->Calls > 0; });
		return Result;
	}

	// Returns without pumping, which lets a test look at a job that was refused at once or is
	// still waiting for a selection.
	TSharedRef<FVandelJobRecord> StartDownload(const FString& Url)
	{
		// Callbacks ends with this function, but the record is shared and outlives it, so callers
		// can still read the job's outcome.
		const FVandelJobCallbacks Callbacks;
		FVandelUploader::DownloadPluginContent(Url, FString(), Callbacks.OnDone, Callbacks.OnProgress);
		return Callbacks.Record;
	}

	// Asks the uploader for the folder, so test files lie exactly where the code under test looks
	// for them.
	FString GetContentPath(const FString& RelativePath)
	{
		return FPaths::Combine(FVandelUploader::GetPluginContentDir(), RelativePath);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPluginContentRoundTripTest, "Vandel.PluginContent.CheckAndDownload",
	PluginContentTestFlags)

bool FVandelPluginContentRoundTripTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	TestEqual(TEXT("content folder"), FVandelUploader::GetPluginContentDir(),
		FPaths::Combine(FPaths::ProjectPluginsDir(), TEXT("vandel/Content")));
	// The whole path is one query value, so its slash must become %2F and its space %20.
	TestEqual(TEXT("file address"), FVandelUploader::GetPluginContentFileUrl(TEXT("Common/My Mat.uasset")),
		FString(TEXT("/api/plugin_content/file?path=Common%2FMy%20Mat.uasset")));
	// Two of these files exist only on the server, Same matches the local copy and Other differs
	// from it: 3 to download out of 4 in the manifest.
	const TMap<FString, FString> Files = {{TEXT("Common/My Mat.uasset"), TEXT("material")},
		{TEXT("BP_Tool.uasset"), TEXT("blueprint")}, {TEXT("Same.uasset"), TEXT("same")},
		{TEXT("Other.uasset"), TEXT("server")}};
	for (const TPair<FString, FString>& File : Files)
	{
		World.Server->PutFile(TEXT("plugin"), FString(), File.Key, ToUtf8(File.Value), 1700000000.0);
	}
	WriteFileAt(GetContentPath(TEXT("Same.uasset")), TEXT("same"));
	// "local!" and "server" are both six characters long, so the size cannot give the difference
	// away and the content has to be compared.
	WriteFileAt(GetContentPath(TEXT("Other.uasset")), TEXT("local!"));

	const TSharedRef<FCheckResult> Before = CheckContent(Url);
	TestTrue(TEXT("check: three out of date of four, on the game thread"),
		Before->ToDownload == 3 && Before->InManifest == 4 && Before->bOnGameThread);
	const TArray<FVandelServerRequest> Manifests = World.Server->GetRequests(ManifestPath);
	TestTrue(TEXT("manifest headers"),
		Manifests.Num() == 1
			&& Manifests[0].FindHeader(TEXT("X-Session-Token")).Get(FString()) == FVandelLogin::GetSession().Token
			&& Manifests[0].FindHeader(TEXT("Cookie")).Get(FString()) == FVandelLogin::GetCookieHeader());

	{
		// A handler must exist before the download starts; the second test shows that a job
		// without one is cancelled.
		FVandelSelectionScript Selection;
		Selection.AnswerInside({true, true, true}, true);
		const TSharedRef<FVandelJobRecord> Down = StartDownload(Url);
		PumpUntilDone(Down);
		if (TestEqual(TEXT("one selection asked"), Selection.GetCalls().Num(), 1))
		{
			const FVandelSelectionCall& Call = Selection.GetCalls()[0];
			TestEqual(TEXT("selection type"), Call.Type, EVandelTransferType::PluginContent);
			TestEqual(TEXT("candidates in manifest order"), Call.Files,
				TArray<FString>{TEXT("Common/My Mat.uasset"), TEXT("BP_Tool.uasset"), TEXT("Other.uasset")});
			// The files were stored with the time 1700000000, yet the selection gets 0.0 for each
			// of them.
			TestEqual(TEXT("server times"), Call.ServerTimes, TArray<double>{0.0, 0.0, 0.0});
			// These values are marks rather than real times: Other exists locally with other
			// content and gets 1.0, the two absent files get 0.0.
			TestEqual(TEXT("local times: 1 for a changed file"), Call.LocalTimes, TArray<double>{0.0, 0.0, 1.0});
			TestTrue(TEXT("no chunk, not the whole chunk"), Call.ChunkId.IsEmpty() && !Call.bWholeChunk);
		}
		TestTrue(TEXT("downloaded"), Down->bOk && Down->Subject.IsEmpty());
		TestEqual(TEXT("message"), Down->Message, FString(TEXT("插件内容: 下载完成 3 个, 跳过 0 个 ✅")));
		TArray<FString> Texts;
		TArray<float> Fractions;
		// Neighbouring reports with the same text are folded into the first, so the expected lists
		// do not depend on how often a step repeats its text.
		for (const FVandelProgressReport& Report : Down->Progress)
		{
			if (Texts.IsEmpty() || Texts.Last() != Report.Text)
			{
				Texts.Add(Report.Text);
				Fractions.Add(Report.Fraction);
			}
		}
		TestEqual(TEXT("progress texts"), Texts,
			TArray<FString>{TEXT("正在获取插件内容清单..."), TEXT("准备下载 3 个..."),
				TEXT("下载插件内容 1/3: Common/My Mat.uasset"), TEXT("下载插件内容 2/3: BP_Tool.uasset"),
				TEXT("下载插件内容 3/3: Other.uasset"), Down->Message});
		// A file's fraction counts the files finished before it: file 2 of 3 starts at 1/3, and
		// 1.0 comes with the closing message.
		TestEqual(TEXT("progress fractions"), Fractions,
			TArray<float>{0.0f, 0.0f, 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f});
		// Covers all four files, so Same must also have come through the download unchanged.
		for (const TPair<FString, FString>& File : Files)
		{
			TestEqual(FString::Printf(TEXT("content of %s"), *File.Key),
				ReadFileText(GetContentPath(File.Key)).Get(FString()), File.Value);
		}
		TestTrue(TEXT("the path is encoded whole"),
			World.Server->GetRequests(FilePath).ContainsByPredicate([](const FVandelServerRequest& Get)
		{ return Get.Target == TEXT("/api/plugin_content/file?path=Common%2FMy%20Mat.uasset"); }));
	}

	// The files are now in place, so the same four manifest entries must leave nothing to
	// download.
	const TSharedRef<FCheckResult> After = CheckContent(Url);
	TestTrue(TEXT("check after the download"), After->ToDownload == 0 && After->InManifest == 4);
	const TSharedRef<FVandelJobRecord> Current = StartDownload(Url);
	PumpUntilDone(Current);
	TestEqual(TEXT("up to date"), Current->Message, FString(TEXT("插件内容已是最新 (清单 4 个文件, 无需下载) ✅")));
	// The single report is the initial one; a job with nothing to fetch ends through its done
	// callback alone.
	TestTrue(TEXT("up to date: no progress at the end"), Current->bOk && Current->Progress.Num() == 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPluginContentRulesTest, "Vandel.PluginContent.ComparisonAndFailures",
	PluginContentTestFlags)

bool FVandelPluginContentRulesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// Ten characters: the manifest's size of 10.9 matches only if it is cut to 10, not rounded to
	// 11.
	WriteFileAt(GetContentPath(TEXT("Ten.uasset")), TEXT("0123456789"));
	const FString Manifest = MakeFileListJson({
		FString::Printf(TEXT("\"path\": \"Ten.uasset\", \"md5\": \"%s\", \"size\": 10.9"),
			*Md5OfText(TEXT("0123456789")).ToUpper()),
		TEXT("\"path\": \"\", \"md5\": \"x\", \"size\": 1"),
		TEXT("\"path\": \"../Escape.uasset\", \"md5\": \"x\", \"size\": 1"),
	});
	World.Server->SetFault(ManifestPath, FVandelServerFault::Reply(200, Manifest));
	const TSharedRef<FCheckResult> Equal = CheckContent(Url);
	TestTrue(TEXT("size 10.9 and an MD5 in another case: equal; unusable paths not counted"),
		Equal->ToDownload == 0 && Equal->InManifest == 1);
	const TSharedRef<FVandelJobRecord> UpToDate = StartDownload(Url);
	PumpUntilDone(UpToDate);
	// This message counts all three raw elements, while the check above counted just the one with
	// a usable path. The two numbers are not interchangeable.
	TestEqual(TEXT("up to date counts every element"), UpToDate->Message,
		FString(TEXT("插件内容已是最新 (清单 3 个文件, 无需下载) ✅")));

	// An empty fault gives the server its own manifest back; until then the fixed reply would hide
	// the files added next.
	World.Server->SetFault(ManifestPath, FVandelServerFault());
	World.Server->PutFile(TEXT("plugin"), FString(), TEXT("A.uasset"), ToUtf8(TEXT("a")));
	World.Server->PutFile(TEXT("plugin"), FString(), TEXT("B.uasset"), ToUtf8(TEXT("b")));
	// No selection script has been created in this test yet, so the job finds no handler.
	const TSharedRef<FVandelJobRecord> NoHandler = StartDownload(Url);
	PumpUntilDone(NoHandler);
	TestEqual(TEXT("no selection handler"), NoHandler->Message,
		FString(TEXT("选择窗口未就绪, 已取消(没有下载任何文件)")));
	TestTrue(TEXT("no handler: nothing written"),
		!NoHandler->bOk && !IFileManager::Get().FileExists(*GetContentPath(TEXT("A.uasset"))));
	{
		FVandelSelectionScript Selection;
		// One tick for each candidate, A and B; Ten.uasset is not on the server and so is not
		// offered.
		Selection.AnswerInside({false, false}, false);
		const TSharedRef<FVandelJobRecord> NoneTicked = StartDownload(Url);
		PumpUntilDone(NoneTicked);
		TestEqual(TEXT("nothing ticked"), NoneTicked->Message, FString(TEXT("Chunk : 未勾选任何文件, 已取消下载")));
		// Ticking nothing counts as success, unlike the missing handler above.
		TestTrue(TEXT("nothing ticked: done alone after the first report"),
			NoneTicked->bOk && NoneTicked->Progress.Num() == 1);

		Selection.AnswerLater();
		const TSharedRef<FVandelJobRecord> Pending = StartDownload(Url);
		// The second start must wait until the first job stands at its selection.
		PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); });
		const TSharedRef<FVandelJobRecord> Busy = StartDownload(Url);
		// Read without pumping, so the refusal has to arrive before StartDownload returns.
		TestTrue(TEXT("busy"), Busy->Message == TEXT("已有传输任务在进行中") && Busy->Subject.IsEmpty());
		FVandelUploader::CancelAllTransfers();
		// Pumping on gives a wrongly kept callback the chance to run before the count is checked.
		PumpUntilSettled();
		TestEqual(TEXT("a cancelled selection calls nothing back"), Pending->DoneCalls, 0);
	}

	struct FCase
	{
		const TCHAR* Name;
		FVandelServerFault Fault;
		FString Message;
	};
	const FCase Cases[] = {
		{TEXT("404"), FVandelServerFault::Reply(404), TEXT("获取插件内容清单失败 (HTTP 404)")},
		{TEXT("401"), FVandelServerFault::Reply(401), TEXT("获取插件内容清单失败 (HTTP 401)")},
		{TEXT("not JSON"), FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")),
			TEXT("插件内容清单解析失败")},
		{TEXT("no files"), FVandelServerFault::Reply(200, TEXT("{\"files\": {}}")),
			TEXT("插件内容清单里没有 files 字段")},
	};
	for (const FCase& Case : Cases)
	{
		World.Server->SetFault(ManifestPath, Case.Fault);
		const TSharedRef<FCheckResult> Check = CheckContent(Url);
		TestTrue(FString(Case.Name) + TEXT(": check"), Check->ToDownload == -1 && Check->InManifest == 0);
		const TSharedRef<FVandelJobRecord> Down = StartDownload(Url);
		PumpUntilDone(Down);
		// Last() needs at least one report, so even a failed job must have reported its start, and
		// its fraction must still be 0.
		TestTrue(FString(Case.Name) + TEXT(": download"),
			!Down->bOk && Down->Message == Case.Message && Down->Progress.Last().Fraction == 0.0f);
	}
	return true;
}

#endif
