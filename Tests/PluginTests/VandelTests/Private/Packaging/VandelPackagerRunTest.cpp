#include "VandelPackager.h"
#include "Async/Async.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "HAL/StandInClock.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags PackagerTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** Packages ChunkId with the scenario to its end and returns what its one callback received. */
	FVandelDoneRecord PackageToEnd(FAutomationTestBase& Test, const FVandelFakeEngine& Engine, const FString& ChunkId,
		const TArray<FString>& Scenario)
	{
		// The scenario has to be in place before PackageChunk starts the tool that plays it.
		Engine.SetAutomationScenario(Scenario);
		// Shared with the callback, which fills it in during a later tick.
		const TSharedRef<FVandelDoneRecord> Record = MakeShared<FVandelDoneRecord>();
		// The last result is static and outlives a run, so it is cleared lest an earlier case's
		// result pass for this one's.
		FVandelPackager::ClearLastResult();
		FVandelPackager::PackageChunk(ChunkId, false, false, RecordDoneInto(Record));
		TickPackagerUntilIdle(Test);
		Test.TestEqual(ChunkId + TEXT(": one callback"), Record->Calls, 1);
		Test.TestEqual(ChunkId + TEXT(": subject"), Record->Subject, ChunkId);
		return *Record;
	}

	// The cooked tree is named after the project, Lumen, whereas the mount paths and shader
	// archives in these tests carry the name vensholm.
	FString GetCookedRoot(const FVandelFakeEngine& Engine)
	{
		return Engine.GetProjectPath(TEXT("Saved/Cooked/Windows/Lumen"));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerSuccessTest, "Vandel.Packager.SuccessfulRunAndRepack",
	PackagerTestFlags)

bool FVandelPackagerSuccessTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString Go = Engine.GetScratchPath(TEXT("go"));
	const FString PakArgs = Engine.GetScratchPath(TEXT("pak-args.txt"));
	Engine.SetPakToolScenario({TEXT("args ") + PakArgs});
	// The wait after the first line freezes the run at 10 of 40 packages. Among the cooked files
	// just the three under pet/61 and the SM6 archive of Chunk61 belong in the pak. The rest are
	// near misses: another chunk's asset and archive, the global archive, the SM5 variant and the
	// project-level archive.
	Engine.SetAutomationScenario({
		TEXT("log LogCook: Display: Cooked packages 10 of them, Total 40"),
		TEXT("waitfor ") + Go,
		TEXT("log LogCook: Display: Staging files"),
		TEXT("cook Content/pet/61/A.uasset"),
		TEXT("cook Content/pet/61/Mesh/B.uasset"),
		TEXT("cook Content/pet/61/Mesh/B.uexp"),
		TEXT("cook Content/pet/62/Other.uasset"),
		TEXT("cook Content/ShaderArchive-Global-PCD3D_SM6.ushaderbytecode"),
		TEXT("cook Content/ShaderArchive-vensholm_Chunk61-PCD3D_SM5.ushaderbytecode"),
		TEXT("cook Content/ShaderArchive-vensholm_Chunk61-PCD3D_SM6.ushaderbytecode"),
		TEXT("cook Content/ShaderArchive-vensholm_Chunk62-PCD3D_SM6.ushaderbytecode"),
		TEXT("cook Content/ShaderArchive-vensholm-PCD3D_SM6.ushaderbytecode"),
		TEXT("log BUILD SUCCESSFUL"),
	});

	FVandelPackager::ClearLastResult();
	const TSharedRef<FVandelDoneRecord> Record = MakeShared<FVandelDoneRecord>();
	FVandelPackager::PackageChunk(TEXT("61"), false, false, RecordDoneInto(Record));
	// Waiting for the count instead of for a time means the log line has been read before the
	// checks below, however slow the tool is.
	TickPackagerUntil(*this, TEXT("the cook count is read from the log"),
		[]() { return FVandelPackager::GetCookedCount() == 10; });
	TestEqual(TEXT("stage while cooking"), FVandelPackager::GetStageName(), FString(TEXT("Cook")));
	TestEqual(TEXT("total while cooking"), FVandelPackager::GetTotalCount(), 40);
	// 10 of 40 packages is 25 percent.
	TestEqual(TEXT("progress while cooking"), FVandelPackager::GetProgress(), 25.0f);
	TestTrue(TEXT("running"),
		FVandelPackager::IsPackaging() && !FVandelPackager::HasLastResult() && Record->Calls == 0);
	// Releases the "waitfor" step; until then the run cannot end.
	FFileHelper::SaveStringToFile(TEXT("go"), *Go);
	TickPackagerUntilIdle(*this);

	const FString PakFile = Engine.GetPakDirPath(TEXT("61"), TEXT("pakchunk61-Windows.pak"));
	const FString ResponseFile = Engine.GetPakDirPath(TEXT("61"), TEXT("repack_61.txt"));
	TestEqual(TEXT("one callback"), Record->Calls, 1);
	TestTrue(TEXT("success"), Record->bOk);
	TestEqual(TEXT("message"), Record->Message, FString::Printf(TEXT("打包成功(客户端挂载点): %s"), *PakFile));
	// The stored result names the chunk, while the callback's message names the pak's path.
	TestEqual(TEXT("last result"), FVandelPackager::GetLastResultMessage(), FString(TEXT("打包成功: 61")));
	TestTrue(TEXT("last result is a success"),
		FVandelPackager::HasLastResult() && !FVandelPackager::LastResultFailed());
	TestEqual(TEXT("stage"), FVandelPackager::GetStage(), EVandelStage::Done);
	TestEqual(TEXT("progress"), FVandelPackager::GetProgress(), 100.0f);

	const FString Cooked = GetCookedRoot(Engine) + TEXT("/Content/");
	const FString Mount = TEXT("../../../vensholm/Content/");
	// One line for each file: the quoted path on disk, a space, the quoted path in the pak, then
	// CR LF. The chunk's assets come first and its shader archive last.
	const FString ExpectedResponse =
		FString::Printf(TEXT("\"%spet/61/A.uasset\" \"%spet/61/A.uasset\"\r\n"), *Cooked, *Mount)
		+ FString::Printf(TEXT("\"%spet/61/Mesh/B.uasset\" \"%spet/61/Mesh/B.uasset\"\r\n"), *Cooked, *Mount)
		+ FString::Printf(TEXT("\"%spet/61/Mesh/B.uexp\" \"%spet/61/Mesh/B.uexp\"\r\n"), *Cooked, *Mount)
		+ FString::Printf(
			TEXT(
				"\"%sShaderArchive-vensholm_Chunk61-PCD3D_SM6.ushaderbytecode\" \"%sShaderArchive-vensholm_Chunk61-PCD3D_SM6.ushaderbytecode\"\r\n"),
			*Cooked, *Mount);
	TestEqual(TEXT("response file"), ReadTextFile(ResponseFile), ExpectedResponse);

	TArray<FString> Args;
	FFileHelper::LoadFileToStringArray(Args, *PakArgs);
	// The fake tool writes its arguments one to a line; joined with bars, their order and number
	// are checked as well.
	TestEqual(TEXT("pak tool arguments"), FString::Join(Args, TEXT("|")),
		FString::Printf(TEXT("%s|-Create=%s|-compress|-compressionformats=Oodle"), *PakFile, *ResponseFile));
	const TArray<FVandelFakePakEntry> Entries = ReadFakePak(PakFile);
	TestEqual(TEXT("pak entries"), Entries.Num(), 4);
	// Keeps the indexing below within the array when the count is already wrong.
	if (Entries.Num() == 4)
	{
		TestEqual(TEXT("first entry's mount path"), Entries[0].MountPath, Mount + TEXT("pet/61/A.uasset"));
		// The content names the cooked file it came from, so the entry was filled from the right
		// path on disk.
		TestEqual(TEXT("first entry's content"), Entries[0].Content, FString(TEXT("cooked Content/pet/61/A.uasset")));
		TestEqual(TEXT("shader archive's mount path"), Entries[3].MountPath,
			Mount + TEXT("ShaderArchive-vensholm_Chunk61-PCD3D_SM6.ushaderbytecode"));
	}
	TestTrue(TEXT("the editor target receipt was written"),
		IFileManager::Get().FileExists(*Engine.GetProjectPath(TEXT("Binaries/Win64/LumenEditor.target"))));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerLogTest, "Vandel.Packager.StagesFromTheLog", PackagerTestFlags)

bool FVandelPackagerLogTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	struct FCase
	{
		const TCHAR* Step;
		/** Text that shows the step is in the log. */
		const TCHAR* Written;
		// The state expected after the step. Stage, progress and counts carry over from one case
		// to the next, so the order of the cases matters.
		EVandelStage Stage;
		float Progress;
		int32 Cooked;
		int32 Total;
	};
	// A total of 0 updates the counts but leaves progress at 25, as there is nothing to divide by.
	// Lower-case "cooked packages 3 total 9" changes no count. "Cooked packages" without numbers
	// returns the stage to Cooking but keeps progress at 100. The unfinished line with 20 has no
	// effect until " Total 80" completes it, and then 20 of 80 gives 25. After the rewrite 5 of 10
	// gives 50.
	const FCase Cases[] = {
		{TEXT("log LogCook: Display: Cooked packages 10 of them, Total 40"), TEXT("Total 40"), EVandelStage::Cooking,
			25.0f, 10, 40},
		{TEXT("log Cooked packages 7 Total 0"), TEXT("Total 0"), EVandelStage::Cooking, 25.0f, 7, 0},
		{TEXT("log cooked packages 3 total 9"), TEXT("total 9"), EVandelStage::Cooking, 25.0f, 7, 0},
		{TEXT("log LogCook: Display: Staging files"), TEXT("Staging files"), EVandelStage::Staging, 100.0f, 7, 0},
		{TEXT("log Cooked packages"), TEXT("Cooked packages\n"), EVandelStage::Cooking, 100.0f, 7, 0},
		{TEXT("log LogUat: creating PAK files"), TEXT("PAK files"), EVandelStage::Packaging, 100.0f, 7, 0},
		{TEXT("log BUILD FAILED"), TEXT("FAILED"), EVandelStage::Failed, 100.0f, 7, 0},
		{TEXT("log BUILD SUCCESSFUL"), TEXT("SUCCESSFUL"), EVandelStage::Done, 100.0f, 7, 0},
		// A line still being written is read once it is complete.
		{TEXT("part Cooked packages 20"), TEXT("packages 20"), EVandelStage::Done, 100.0f, 7, 0},
		{TEXT("log  Total 80"), TEXT("Total 80"), EVandelStage::Cooking, 25.0f, 20, 80},
		// A log that shrinks (rewritten from its start) is read again from its start.
		{TEXT("write vandelcache/Paks/3004/uat_3004.log Cooked packages 5 Total 10\\n"), TEXT("Total 10"),
			EVandelStage::Cooking, 50.0f, 5, 10},
	};
	TArray<FString> Scenario;
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		Scenario.Add(Cases[Index].Step);
		// A wait of its own after every step keeps the log still while that step's state is
		// checked.
		Scenario.Add(
			FString::Printf(TEXT("waitfor %s"), *Engine.GetScratchPath(FString::Printf(TEXT("step%d"), Index))));
	}
	// Ends with a failing exit code although the log has reported success along the way.
	Scenario.Add(TEXT("exit 1"));
	Engine.SetAutomationScenario(Scenario);
	// No callback is bound here, so a run has to cope without one.
	FVandelPackager::PackageChunk(TEXT("3004"), false, false, FOnVandelTransferDone());

	const FString Log = Engine.GetPakDirPath(TEXT("3004"), TEXT("uat_3004.log"));
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FCase& Case = Cases[Index];
		// Matched with case, and some texts include a line end, so that an earlier, similar line
		// does not end the wait too soon.
		TickPackagerUntil(*this, FString::Printf(TEXT("\"%s\" is in the log"), Case.Step),
			[&Log, &Case]() { return ReadTextFile(Log).Contains(Case.Written, ESearchCase::CaseSensitive); });
		// The text may have reached the log after the last tick had read it; one more tick makes
		// sure the packager has seen it.
		FVandelPackager::Tick();
		const FString What = FString::Printf(TEXT("after \"%s\": "), Case.Step);
		TestEqual(What + TEXT("stage"), FVandelPackager::GetStage(), Case.Stage);
		TestEqual(What + TEXT("progress"), FVandelPackager::GetProgress(), Case.Progress);
		TestEqual(What + TEXT("cooked"), FVandelPackager::GetCookedCount(), Case.Cooked);
		TestEqual(What + TEXT("total"), FVandelPackager::GetTotalCount(), Case.Total);
		FFileHelper::SaveStringToFile(TEXT("go"), *Engine.GetScratchPath(FString::Printf(TEXT("step%d"), Index)));
	}
	TickPackagerUntilIdle(*this);
	TestEqual(TEXT("the exit code decides, not the log"), FVandelPackager::GetStage(), EVandelStage::Failed);
	// Failed has an index beyond the four stages that are counted as steps of a run.
	TestEqual(TEXT("stage index"), FVandelPackager::GetStageIndex(), 5);
	TestEqual(TEXT("total stages"), FVandelPackager::GetTotalStages(), 4);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerFailureTest, "Vandel.Packager.FailureDiagnosis", PackagerTestFlags)

bool FVandelPackagerFailureTest::RunTest(const FString& Parameters)
{
	// The failed log's name contains the time, so the clock is held at 2025-03-04 05:06:07 to make
	// the name end in 20250304_050607.
	FScopedManualClock Clock(0.0, FDateTime(2025, 3, 4, 5, 6, 7));
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString PakDir = Engine.GetProjectPath(TEXT("vandelcache/Paks/61"));
	const FString FailedLog = PakDir + TEXT("/uat_61_failed_20250304_050607.log");
	// The message joins folder and file name with a backslash, unlike the forward slashes of
	// FailedLog, though both mean the same file.
	const FString FullLogLine = TEXT("\n\n完整失败日志: ") + PakDir + TEXT("\\uat_61_failed_20250304_050607.log");
	// The whole hint shown when the tool leaves no log. {env} is replaced for each case by the
	// path of the environment dump, or by a note that there is none.
	const FString QuickExit = FString(TEXT("\n【秒退】UAT 没写出任何日志就退出了, 说明失败发生在 cook 之前。常见原因:"))
		+ TEXT("\n 1) 工程被判为\"代码型\", 但缺少 Binaries\\<工程>Editor.target")
		+ TEXT("\n    (美术机没有 VS/不能编译, 触发 UAT 秒退) —— 见交接文档坑点 #6")
		+ TEXT("\n 2) 启用的代码插件缺少对应目标的二进制(如插件只带编辑器版、没有游戏版)")
		+ TEXT("\n 3) 编辑器注入的 Zen/DDC 环境变量与 UAT 冲突 —— 见交接文档坑点 #14")
		+ TEXT("\n\n可查环境快照(对比手动运行): {env}")
		+ TEXT("\n可查 UAT 自己的完整日志: %LOCALAPPDATA%\\Unreal Engine\\AutomationTool\\Logs\\<引擎版本>\\");

	TArray<FString> ThirteenErrors;
	FString TwelveReasons;
	// Thirteen errors are logged but twelve are expected in the message, each cut down to the text
	// after "Error: ".
	for (int32 Index = 1; Index <= 13; ++Index)
	{
		ThirteenErrors.Add(FString::Printf(TEXT("log LogCook: Error: problem %d"), Index));
		TwelveReasons += Index <= 12 ? FString::Printf(TEXT("\n• problem %d"), Index) : FString();
	}
	// The call stack line contains "Error:" too, but must not be taken for a reason.
	ThirteenErrors.Append({TEXT("log [Callstack] X: Error: not a reason"), TEXT("exit 25")});
	TArray<FString> TwelvePlainLines;
	FString LastTenLines;
	const FString LongLine = FString::ChrN(350, TEXT('x'));
	for (int32 Index = 1; Index <= 12; ++Index)
	{
		const FString Line = Index == 12 ? LongLine : FString::Printf(TEXT("line %d"), Index);
		TwelvePlainLines.Add(TEXT("log   ") + Line);
		LastTenLines += Index >= 3 ? TEXT("\n• ") + Line.Left(300) : FString();
	}
	TwelvePlainLines.Add(TEXT("exit 1"));

	struct FCase
	{
		const TCHAR* Name;
		TArray<FString> Scenario;
		/** The reasons text. */
		FString Reasons;
		// Whether a log is left at the end. It decides the size shown for the stdout log, the
		// closing line of the message and the kept copy.
		bool bHasLog;
		// Whether this run wrote a detail log, which then takes precedence over the stdout log for
		// both the reasons and the kept copy.
		bool bDetailLog;
		/** Written before the job as a detail log of an earlier run. */
		const TCHAR* StaleDetail;
	};
	const FString EnvFile = PakDir + TEXT("/pack_61_env.txt");
	// Reasons that differ only in case are listed once, while the two compile failures that differ
	// in surrounding blanks both stay. "Failure - fine" is no reason. When the detail log exists,
	// the error on stdout is not mentioned.
	const FCase Cases[] = {
		{TEXT("thirteen errors"), ThirteenErrors, TwelveReasons, true, false, nullptr},
		{TEXT("duplicates"),
			{TEXT("log A: Error: Same thing"), TEXT("log B: Error: same THING"),
				TEXT("log LogOutputDevice: Error: not a reason"), TEXT("log Failure - compile error x"),
				TEXT("log  Failure - compile error x "), TEXT("log Failure - fine"), TEXT("exit 2")},
			TEXT("\n• Same thing\n• Failure - compile error x\n• Failure - compile error x"), true, false, nullptr},
		{TEXT("no error line"), TwelvePlainLines, LastTenLines, true, false, nullptr},
		{TEXT("blank lines"), {TEXT("log    "), TEXT("log \t"), TEXT("exit 1")},
			TEXT("\n(日志存在但没找到错误行, 请看完整失败日志)"), true, false, nullptr},
		{TEXT("no logs"), {TEXT("delete vandelcache/Paks/61/uat_61.log"), TEXT("exit 1")},
			QuickExit.Replace(TEXT("{env}"), *EnvFile), false, false, nullptr},
		{TEXT("no logs, no environment dump"),
			{TEXT("delete vandelcache/Paks/61/uat_61.log"), TEXT("delete vandelcache/Paks/61/pack_61_env.txt"),
				TEXT("exit 1")},
			QuickExit.Replace(TEXT("{env}"), TEXT("(未生成)")), false, false, nullptr},
		{TEXT("detail log of this run"),
			{TEXT("write vandelcache/Paks/61/uat_61_detail.log X: Error: from detail\\n"),
				TEXT("log Y: Error: from stdout"), TEXT("exit 1")},
			TEXT("\n• from detail"), true, true, nullptr},
		{TEXT("detail log of an earlier run"), {TEXT("log Y: Error: from stdout"), TEXT("exit 1")},
			TEXT("\n• from stdout"), true, false, TEXT("X: Error: stale\n")},
	};
	const FString DetailLog = PakDir + TEXT("/uat_61_detail.log");
	const FString StdoutLog = PakDir + TEXT("/uat_61.log");
	for (const FCase& Case : Cases)
	{
		IFileManager::Get().Delete(*DetailLog);
		// All cases share one project and one fixed time, hence one name for the failed log; a
		// copy left by the case before would spoil the check of the kept log.
		IFileManager::Get().Delete(*FailedLog);
		if (Case.StaleDetail)
		{
			FFileHelper::SaveStringToFile(Case.StaleDetail, *DetailLog);
			// Dated long before the clock's 2025, so it counts as left over from an earlier run:
			// its error must not appear and the message must report no detail log.
			IFileManager::Get().SetTimeStamp(*DetailLog, FDateTime(2000, 1, 1));
		}
		const FVandelDoneRecord Record = PackageToEnd(*this, Engine, TEXT("61"), Case.Scenario);
		// Called after the run, so the message is compared with the sizes the files really have.
		const auto Size = [&Case](const FString& Path, bool bCounts)
		{
			return bCounts ? FString::Printf(TEXT("%lld字节"), IFileManager::Get().FileSize(*Path))
						   : FString(TEXT("不存在"));
		};
		// Cuts off "exit " and reads the number, so "exit 25" gives 25. The last step of each
		// scenario must therefore be its exit step.
		const int32 ExitCode = FCString::Atoi(*Case.Scenario.Last().RightChop(5));
		const FString Expected =
			FString::Printf(TEXT("打包失败 (退出码 %d)\n退出码: %d\n日志: detail=%s, stdout=%s\n失败原因:%s"), ExitCode,
				ExitCode, *Size(DetailLog, Case.bDetailLog), *Size(StdoutLog, Case.bHasLog), *Case.Reasons)
			+ (Case.bHasLog ? FullLogLine : FString(TEXT("\n\n完整失败日志: (无 — UAT 未产出日志)")));
		TestFalse(FString(Case.Name) + TEXT(": failed"), Record.bOk);
		TestEqual(FString(Case.Name) + TEXT(": message"), Record.Message, Expected);
		TestEqual(FString(Case.Name) + TEXT(": last result"), FVandelPackager::GetLastResultMessage(), Expected);
		TestTrue(FString(Case.Name) + TEXT(": last result failed"),
			FVandelPackager::HasLastResult() && FVandelPackager::LastResultFailed());
		TestEqual(FString(Case.Name) + TEXT(": stage"), FVandelPackager::GetStage(), EVandelStage::Failed);
		// The kept log is a copy of the log the reasons were taken from; without any log nothing
		// is kept.
		TestEqual(FString(Case.Name) + TEXT(": kept log"), ReadTextFile(FailedLog),
			Case.bHasLog ? ReadTextFile(Case.bDetailLog ? DetailLog : StdoutLog) : FString());
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerRepackTest, "Vandel.Packager.RepackOutcomes", PackagerTestFlags)

bool FVandelPackagerRepackTest::RunTest(const FString& Parameters)
{
	const FString ProjectArchiveNote = TEXT(
		"\n注意: 未找到本 chunk 的归档, 已回退到项目级归档 ShaderArchive-vensholm-PCD3D_SM6.ushaderbytecode (bGenerateChunks=False 老工程模式)");
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* ChunkId;
		// Steps for the automation tool, followed by those for the pak tool. An empty pak tool
		// list leaves the fake at its plain, successful behaviour.
		TArray<FString> Cook;
		TArray<FString> PakTool;
		bool bOk;
		/**
		 * The message after the pak's path on success, or the whole message on failure ("%s": the chunk's cooked folder,
		 * "{content}": the cooked content folder).
		 */
		FString Message;
		/** A line the log must hold. */
		FString Logged;
		/** The mount path of the pak's last entry. */
		FString LastMount;
	};
	// A format for the chunk id, used twice. {content} is filled in later, because the cooked
	// folder is known only once the case's project exists.
	const FString NoArchive = TEXT(
		"\n注意: chunk %s 没有自己的着色器归档(按 cook 规则 = 该 chunk 没有独属材质). 如果这个 chunk 确实有专属材质, 请检查 cook 是否生成了 {content}/ShaderArchive-*_Chunk%s-*.ushaderbytecode");
	// A chunk without its own archive gets the project's SM6 one, mounted under the chunk's name:
	// vensholm-PCD3D_SM6 becomes vensholm_Chunk2001-PCD3D_SM6. With no archive at all the run
	// still succeeds, with a note. The pak tool must both exit with 0 and leave a pak: exit code 2
	// fails although a pak is there, and exit code 0 fails without one. Error output that arrives
	// in two pieces is logged whole.
	const FCase Cases[] = {
		{TEXT("project archive"), TEXT("2001"),
			{TEXT("cook Content/public_scene/2001/A.uasset"),
				TEXT("cook Content/ShaderArchive-vensholm-PCD3D_SM5.ushaderbytecode"),
				TEXT("cook Content/ShaderArchive-vensholm-PCD3D_SM6.ushaderbytecode")},
			{}, true, ProjectArchiveNote, TEXT("[Vandel] 注意: 未找到本 chunk 的归档"),
			TEXT("../../../vensholm/Content/ShaderArchive-vensholm_Chunk2001-PCD3D_SM6.ushaderbytecode")},
		{TEXT("no archive, character chunk"), TEXT("41"), {TEXT("cook Content/MetaHumans/41/A.uasset")}, {}, true,
			FString::Printf(*NoArchive, TEXT("41"), TEXT("41")), TEXT("客户端可能材质丢失"),
			TEXT("../../../vensholm/Content/MetaHumans/41/A.uasset")},
		{TEXT("no archive, letter chunk"), TEXT("abc"), {TEXT("cook Content/MetaHumans/abc/A.uasset")}, {}, true,
			FString::Printf(*NoArchive, TEXT("abc"), TEXT("abc")), TEXT("[Vandel] 注意: chunk abc"),
			TEXT("../../../vensholm/Content/MetaHumans/abc/A.uasset")},
		{TEXT("pak tool fails but leaves a pak"), TEXT("61"), {TEXT("cook Content/pet/61/A.uasset")},
			{TEXT("stderr broken"), TEXT("exit 2")}, false, TEXT("重新打包失败, 请查看编辑器日志"),
			TEXT("[Vandel] UnrealPak 重新打包失败(退出码 2): broken"), FString()},
		{TEXT("pak tool reports its error in two writes"), TEXT("61"), {TEXT("cook Content/pet/61/A.uasset")},
			{TEXT("stderr first part"), TEXT("sleep 300"), TEXT("stderr second part"), TEXT("exit 2")}, false,
			TEXT("重新打包失败, 请查看编辑器日志"),
			TEXT("[Vandel] UnrealPak 重新打包失败(退出码 2): first part\nsecond part"), FString()},
		{TEXT("pak tool leaves no pak"), TEXT("61"), {TEXT("cook Content/pet/61/A.uasset")}, {TEXT("nopak")}, false,
			TEXT("重新打包失败, 请查看编辑器日志"), TEXT("[Vandel] UnrealPak 重新打包失败(退出码 0)"), FString()},
		{TEXT("no cooked folder"), TEXT("61"), {TEXT("cook Content/pet/62/A.uasset")}, {}, false,
			TEXT("打包完成但未找到 cooked 内容\n期望目录: %s"), FString(), FString()},
		{TEXT("empty cooked folder"), TEXT("61"), {TEXT("folder Content/pet/61/Empty")}, {}, false,
			TEXT("cooked 目录为空(标签可能没登记 DataTable 引用): %s"), FString(), FString()},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		FVandelFakeEngine Engine(*this, Project);
		FVandelLogCapture Log;
		Engine.SetPakToolScenario(Case.PakTool);
		if (Case.Logged.Contains(TEXT("UnrealPak")))
		{
			// The framework fails a test that logs an unexpected error, so the pak tool's failures
			// have to be announced beforehand.
			AddExpectedError(Case.Logged);
		}
		const FString PakFile =
			Engine.GetPakDirPath(Case.ChunkId, FString::Printf(TEXT("pakchunk%s-Windows.pak"), Case.ChunkId));
		// An older pak lies in the way of every case. Were it still there after the "nopak" run,
		// it could be taken for that run's result.
		FFileHelper::SaveStringToFile(TEXT("an older pak"), *PakFile);
		const FVandelDoneRecord Record = PackageToEnd(*this, Engine, Case.ChunkId, Case.Cook);

		const FString What = FString(Case.Name) + TEXT(": ");
		// Used just in the failure messages that name the folder; the cases that succeed never
		// look at it.
		const FString ChunkCooked = FString::Printf(TEXT("%s/Content/%s/%s"), *GetCookedRoot(Engine),
			Case.ChunkId[0] == TEXT('2') ? TEXT("public_scene") : TEXT("pet"), Case.ChunkId);
		TestEqual(What + TEXT("outcome"), Record.bOk, Case.bOk);
		const FString Message = Case.Message.Replace(TEXT("{content}"), *(GetCookedRoot(Engine) + TEXT("/Content")));
		// A success message starts with the pak's path and adds the note, if any. A failure
		// message is itself a format into which the cooked folder goes.
		TestEqual(What + TEXT("message"), Record.Message,
			Case.bOk ? FString::Printf(TEXT("打包成功(客户端挂载点): %s"), *PakFile) + Message
					 : FString::Printf(*Message, *ChunkCooked));
		// The automation run has succeeded in all these cases, and a failed repack does not change
		// the stored result or the stage: the callback alone reports it.
		TestEqual(What + TEXT("last result stays the automation run's"), FVandelPackager::GetLastResultMessage(),
			FString::Printf(TEXT("打包成功: %s"), Case.ChunkId));
		TestTrue(What + TEXT("last result is no failure"),
			FVandelPackager::HasLastResult() && !FVandelPackager::LastResultFailed()
				&& FVandelPackager::GetStage() == EVandelStage::Done);
		TestTrue(What + TEXT("logged ") + Case.Logged, Log.Contains(Case.Logged));
		if (!Case.LastMount.IsEmpty())
		{
			// The archive is added after the assets, so the last entry shows which archive was
			// taken, or that there was none.
			const TArray<FVandelFakePakEntry> Entries = ReadFakePak(PakFile);
			TestTrue(What + TEXT("last pak entry"), Entries.Num() > 0 && Entries.Last().MountPath == Case.LastMount);
		}
		if (Case.PakTool.Contains(TEXT("nopak")))
		{
			TestFalse(What + TEXT("the older pak was deleted before the run"),
				IFileManager::Get().FileExists(*PakFile));
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerPakToolLimitTest, "Vandel.Packager.PakToolEndedAfterThirtyMinutes",
	PackagerTestFlags)

bool FVandelPackagerPakToolLimitTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		/** Clock time that passes while the pak tool runs; then it may finish (bRelease) or goes on waiting. */
		double Elapsed;
		bool bRelease;
		bool bOk;
	};
	// The limit is 1800 seconds. At 1799 the tool may still finish and the run succeeds; at 1801
	// it is ended and the run fails.
	const FCase Cases[] = {
		{TEXT("a second short of thirty minutes"), 30.0 * 60.0 - 1.0, true, true},
		{TEXT("a second past thirty minutes"), 30.0 * 60.0 + 1.0, false, false},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		FVandelFakeEngine Engine(*this, Project);
		FScopedManualClock Clock;
		FVandelLogCapture Log;
		const FString Started = Engine.GetScratchPath(TEXT("pak-started"));
		const FString Go = Engine.GetScratchPath(TEXT("pak-go"));
		// Writing its arguments is the tool's first step, so that file doubles as the sign that it
		// is running. It then waits and cannot finish by itself.
		Engine.SetPakToolScenario({TEXT("args ") + Started, TEXT("waitfor ") + Go});
		Engine.SetAutomationScenario({TEXT("cook Content/pet/61/A.uasset")});
		if (!Case.bOk)
		{
			// Exactly one such error is expected, so a failure reported twice would be noticed.
			AddExpectedError(TEXT("[Vandel] UnrealPak 重新打包失败"), EAutomationExpectedErrorFlags::Contains, 1);
		}
		// The repack blocks the game thread: the clock moves on another thread once the pak tool runs.
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [Started, Go, Case]()
		{
			// At most 6000 sleeps of 0.01 s, about a minute, so a tool that never starts does not
			// hold this thread for good.
			for (int32 Poll = 0; Poll < 6000 && !IFileManager::Get().FileExists(*Started); ++Poll)
			{
				FPlatformProcess::Sleep(0.01f);
			}
			// Has to come after the tool has started and before it is released, so that the time
			// passes while the packager waits for it.
			FStandInClock::Advance(Case.Elapsed);
			if (Case.bRelease)
			{
				// The repack's wait loop sleeps 0.01 s a round on the game thread, which moves the manual clock: two
				// of its sleeps after the advance, it has read the advanced clock at least once.
				const double Advanced = FPlatformTime::Seconds();
				// 0.015 s is more than one of the wait loop's sleeps and less than two, so the
				// second one ends this wait.
				for (int32 Poll = 0; Poll < 6000 && FPlatformTime::Seconds() < Advanced + 0.015; ++Poll)
				{
					FPlatformProcess::Sleep(0.01f);
				}
				FFileHelper::SaveStringToFile(TEXT("go"), *Go);
			}
		});
		const TSharedRef<FVandelDoneRecord> Record = MakeShared<FVandelDoneRecord>();
		FVandelPackager::PackageChunk(TEXT("61"), false, false, RecordDoneInto(Record));
		// Bounded as well, so that a run that never ends shows up as failed checks and not as a
		// hanging test.
		for (int32 Ticks = 0; FVandelPackager::IsPackaging() && Ticks < 12000; ++Ticks)
		{
			FVandelPackager::Tick();
			FPlatformProcess::Sleep(0.005f);
		}
		// In the case past the limit nothing has written this file yet; writing it now lets go of
		// any tool still waiting for it.
		FFileHelper::SaveStringToFile(TEXT("go"), *Go);
		const FString What = FString(Case.Name) + TEXT(": ");
		// The message is part of the check's name, so a wrong outcome comes with its reason.
		TestEqual(What + TEXT("outcome ") + Record->Message, Record->bOk, Case.bOk);
		TestEqual(What + TEXT("one callback"), Record->Calls, 1);
		// The log line about the limit must appear when the time is exceeded and be absent
		// otherwise, which tells this failure from any other.
		TestEqual(What + TEXT("ended for the time limit"), Log.Contains(TEXT("(1800 秒内未结束, 已终止)")), !Case.bOk);
	}
	return true;
}

#endif
