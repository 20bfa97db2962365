#include "VandelPackager.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/AutomationTest.h"
#include "Misc/EngineVersion.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInPaths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags PackagerTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerBatchFileTest, "Vandel.Packager.BatchFileAndArguments",
	PackagerTestFlags)

bool FVandelPackagerBatchFileTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString ArgsFile = Engine.GetScratchPath(TEXT("uat-args.txt"));
	Engine.SetAutomationScenario({TEXT("args ") + ArgsFile, TEXT("exit 3")});

	struct FCase
	{
		bool bIterate;
		bool bCookAll;
		const TCHAR* Options;
	};
	const FCase Cases[] = {
		{false, false, TEXT("-cook -chunkid=61 ")},
		{true, false, TEXT("-cook -iterate -chunkid=61 ")},
		{false, true, TEXT("-cook -CookAll -chunkid=61 ")},
		{true, true, TEXT("-cook -iterate -CookAll -chunkid=61 ")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelPackager::PackageChunk(TEXT("61"), Case.bIterate, Case.bCookAll, FOnVandelTransferDone());
		TestTrue(TEXT("the batch file started"), FVandelPackager::IsPackaging());
		TickPackagerUntilIdle(*this);
		TestTrue(FString::Printf(TEXT("batch line holds \"%s\""), Case.Options),
			ReadTextFile(Engine.GetPakDirPath(TEXT("61"), TEXT("pack_61.bat")))
				.Contains(Case.Options, ESearchCase::CaseSensitive));
	}

	const FString Root = Engine.GetProjectPath(TEXT("")).Replace(TEXT("/"), TEXT("\\"));
	const FString ProjectFile = Engine.GetProjectPath(TEXT("Lumen.uproject"));
	const FString RunUAT =
		FPaths::Combine(Engine.GetEngineDir(), TEXT("Build/BatchFiles/RunUAT.bat")).Replace(TEXT("/"), TEXT("\\"));
	const FString Log = Root + TEXT("vandelcache\\Paks\\61\\uat_61.log");
	const FString Expected = FString(TEXT("@echo off\r\n")) + TEXT("chcp 65001 >nul\r\n") + TEXT("set > \"") + Root
		+ TEXT("vandelcache\\Paks\\61\\pack_61_env.txt\"\r\n") + TEXT("set \"UE-ZenDataPath=%TEMP%\\VandelZen\"\r\n")
		+ TEXT("set \"UE-ZenSubprocessDataPath=%TEMP%\\VandelZen\"\r\n") + TEXT("set \"UE-SharedDataCachePath=\"\r\n")
		+ TEXT("set \"UE-ZenStoreEnabled=\"\r\n") + TEXT("set \"LPP_PROCESS_RESTART_ID=\"\r\n")
		+ TEXT("set \"LPP_RESTART_ID=\"\r\n") + TEXT("set \"UE_DesktopUnrealProcess=\"\r\n")
		+ TEXT("set \"UE_EditorUIPid=\"\r\n") + TEXT("\"") + RunUAT
		+ TEXT("\" -AllowStdOutLogVerbosity BuildCookRun -project=\"") + ProjectFile
		+ TEXT(
			"\" -platform=Win64 -game -clientconfig=Development -cook -iterate -CookAll -chunkid=61 -unversionedcookedcontent -utf8output -stdlog -NoP4 -NoCompile -SkipBuild -skipstage > \"")
		+ Log + TEXT("\" 2>&1\r\n") + TEXT("set \"UAT_EC=%ERRORLEVEL%\"\r\n")
		+ TEXT("if \"%UAT_EC%\"==\"0\" goto :ok\r\n") + TEXT("echo.\r\n")
		+ TEXT("echo ============================================\r\n")
		+ TEXT("echo [Vandel] PACK FAILED (exit code %UAT_EC%). Log tail:\r\n")
		+ TEXT("echo ============================================\r\n")
		+ TEXT("powershell -NoProfile -Command \"Get-Content -Tail 80 -LiteralPath '") + Log + TEXT("'\"\r\n")
		+ TEXT("echo.\r\n") + TEXT("echo Press any key to close this window...\r\n") + TEXT("pause >nul\r\n")
		+ TEXT(":ok\r\n") + TEXT("exit /b %UAT_EC%\r\n");
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *Engine.GetPakDirPath(TEXT("61"), TEXT("pack_61.bat")));
	TestEqual(TEXT("UTF-8 without a byte-order mark"), Bytes.Num(),
		static_cast<int32>(FTCHARToUTF8(*Expected, Expected.Len()).Length()));
	TestEqual(TEXT("the batch file's text"), ReadTextFile(Engine.GetPakDirPath(TEXT("61"), TEXT("pack_61.bat"))),
		Expected);

	TArray<FString> Args;
	FFileHelper::LoadFileToStringArray(Args, *ArgsFile);
	TestEqual(TEXT("the automation tool's arguments as the batch runs it"), FString::Join(Args, TEXT("|")),
		FString(TEXT("-AllowStdOutLogVerbosity|BuildCookRun|-project=")) + ProjectFile
			+ TEXT(
				"|-platform=Win64|-game|-clientconfig=Development|-cook|-iterate|-CookAll|-chunkid=61|-unversionedcookedcontent|-utf8output|-stdlog|-NoP4|-NoCompile|-SkipBuild|-skipstage"));
	TestTrue(TEXT("the environment dump is the user's only"),
		IsOwnerOnlyFile(Engine.GetPakDirPath(TEXT("61"), TEXT("pack_61_env.txt"))));
	TestTrue(TEXT("the environment dump was written by the batch"),
		ReadTextFile(Engine.GetPakDirPath(TEXT("61"), TEXT("pack_61_env.txt"))).Contains(TEXT("PATH=")));
	TestTrue(TEXT("the staging folder exists"),
		IFileManager::Get().DirectoryExists(*Engine.GetProjectPath(TEXT("vandelcache/Staging/61"))));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerChineseFolderTest, "Vandel.Packager.ProjectInAFolderWithAChineseName",
	PackagerTestFlags)

bool FVandelPackagerChineseFolderTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString OldProjectDir = FPaths::ProjectDir();
	const FString WideProjectDir = FPaths::Combine(OldProjectDir, TEXT("我的项目 it's"));
	FFileHelper::SaveStringToFile(TEXT("{}"), *FPaths::Combine(WideProjectDir, TEXT("Lumen.uproject")));
	FStandInPaths::SetProjectDir(WideProjectDir);
	const FString ArgsFile = Engine.GetScratchPath(TEXT("uat-args.txt"));
	Engine.SetAutomationScenario({TEXT("args ") + ArgsFile, TEXT("log cooking"), TEXT("exit 3")});
	const TSharedRef<FVandelDoneRecord> Record = MakeShared<FVandelDoneRecord>();
	FVandelPackager::PackageChunk(TEXT("61"), false, false, RecordDoneInto(Record));
	TestTrue(TEXT("the job runs"), FVandelPackager::IsPackaging());
	TickPackagerUntilIdle(*this);
	FStandInPaths::SetProjectDir(OldProjectDir);
	TArray<FString> Args;
	FFileHelper::LoadFileToStringArray(Args, *ArgsFile);
	TestTrue(TEXT("the automation tool ran with the project's path ") + FString::Join(Args, TEXT("|")),
		Args.Contains(FString(TEXT("-project=")) + FPaths::Combine(WideProjectDir, TEXT("Lumen.uproject"))));
	TestTrue(TEXT("its log reached the chunk's folder"),
		ReadTextFile(FPaths::Combine(WideProjectDir, TEXT("vandelcache/Paks/61/uat_61.log")))
			.Contains(TEXT("cooking")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerRefusalsTest, "Vandel.Packager.Refusals", PackagerTestFlags)

bool FVandelPackagerRefusalsTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString Receipt = Engine.GetProjectPath(TEXT("Binaries/Win64/LumenEditor.target"));
	const auto Request = [this](const FString& ChunkId)
	{
		const TSharedRef<FVandelDoneRecord> Record = MakeShared<FVandelDoneRecord>();
		FVandelPackager::PackageChunk(ChunkId, false, false, RecordDoneInto(Record));
		TestEqual(ChunkId + TEXT(": refused at once"), Record->Calls, 1);
		TestFalse(ChunkId + TEXT(": refused"), Record->bOk);
		TestEqual(ChunkId + TEXT(": subject"), Record->Subject, ChunkId);
		TestFalse(ChunkId + TEXT(": no job"), FVandelPackager::IsPackaging());
		return Record->Message;
	};

	for (const TCHAR* Unsafe : {TEXT("61 & calc"), TEXT("..\\61"), TEXT("6%PATH%1"), TEXT("")})
	{
		TestEqual(FString::Printf(TEXT("unsafe chunk id \"%s\""), Unsafe), Request(Unsafe),
			FString::Printf(TEXT("Chunk ID 不合法: %s"), Unsafe));
	}
	TestFalse(TEXT("nothing was written for an unsafe chunk id"),
		IFileManager::Get().DirectoryExists(*Engine.GetProjectPath(TEXT("vandelcache")))
			|| IFileManager::Get().FileExists(*Receipt));

	Engine.RemoveAutomationTool();
	const FString RunUAT = FPaths::Combine(Engine.GetEngineDir(), TEXT("Build/BatchFiles/RunUAT.bat"));
	TestEqual(TEXT("no automation tool"), Request(TEXT("61")), FString::Printf(TEXT("RunUAT.bat 不存在: %s"), *RunUAT));
	TestTrue(TEXT("the receipt is written before the tool is looked for"), IFileManager::Get().FileExists(*Receipt));
	LinkProgram(RunUAT, FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::BaseDir(), TEXT("FakeRunUAT"))));

	const FString BatchFile = Engine.GetPakDirPath(TEXT("61"), TEXT("pack_61.bat"));
	// A full disk under the chunk's pak folder.
	FFileFaultInjection::FailWrites(FPaths::GetPath(BatchFile));
	TestEqual(TEXT("a batch file that cannot be written"), Request(TEXT("61")),
		FString::Printf(TEXT("无法写入打包脚本: %s"), *BatchFile.Replace(TEXT("/"), TEXT("\\"))));
	FFileFaultInjection::ClearAll();
	TArray<FString> Written;
	IFileManager::Get().FindFiles(Written, *FPaths::GetPath(BatchFile), TEXT("*"));
	TestFalse(TEXT("no batch file, nor a part of one, from the failed write"),
		Written.ContainsByPredicate([](const FString& Name) { return Name.StartsWith(TEXT("pack_61.bat")); }));

	{
		FVandelScopedEnvironmentVariable NoPrograms(TEXT("PATH"), Project.GetScratchDir());
		TestEqual(TEXT("no command interpreter"), Request(TEXT("61")), FString(TEXT("无法启动打包脚本")));
		TestTrue(TEXT("the batch file stays"), IFileManager::Get().FileExists(*BatchFile));
	}

	const FString OldProjectDir = FPaths::ProjectDir();
	for (const TCHAR* Folder : {TEXT("100%"), TEXT("say \"hi\""), TEXT("wow!")})
	{
		const FString OddProjectDir = FPaths::Combine(OldProjectDir, Folder);
		FFileHelper::SaveStringToFile(TEXT("{}"), *FPaths::Combine(OddProjectDir, TEXT("Lumen.uproject")));
		FStandInPaths::SetProjectDir(OddProjectDir);
		const FString OddMessage = Request(TEXT("61"));
		FStandInPaths::SetProjectDir(OldProjectDir);
		TestTrue(FString::Printf(TEXT("%s: a path batch syntax cannot carry is refused"), Folder),
			OddMessage.StartsWith(TEXT("无法写入打包脚本: 路径含批处理无法表示的字符: "))
				&& OddMessage.Contains(Folder));
		TestFalse(FString::Printf(TEXT("%s: no batch file"), Folder),
			IFileManager::Get().FileExists(*FPaths::Combine(OddProjectDir, TEXT("vandelcache/Paks/61/pack_61.bat"))));
	}

	Engine.SetAutomationScenario({TEXT("waitfor ") + Engine.GetScratchPath(TEXT("go"))});
	const TSharedRef<FVandelDoneRecord> First = MakeShared<FVandelDoneRecord>();
	FVandelPackager::PackageChunk(TEXT("61"), false, false, RecordDoneInto(First));
	TestTrue(TEXT("the first job runs"), FVandelPackager::IsPackaging());
	const TSharedRef<FVandelDoneRecord> Second = MakeShared<FVandelDoneRecord>();
	FVandelPackager::PackageChunk(TEXT("62"), false, false, RecordDoneInto(Second));
	TestEqual(TEXT("a second job is refused at once"), Second->Message, FString(TEXT("已有打包任务在进行中")));
	TestEqual(TEXT("the running job keeps its chunk"), FVandelPackager::GetCurrentChunkId(), FString(TEXT("61")));
	FFileHelper::SaveStringToFile(TEXT("go"), *Engine.GetScratchPath(TEXT("go")));
	TickPackagerUntilIdle(*this);
	TestEqual(TEXT("the first job's callback ends it"), First->Calls, 1);
	TestEqual(TEXT("the refused request is not called again"), Second->Calls, 1);
	FVandelPackager::Tick();
	TestEqual(TEXT("a tick without a job does nothing"), First->Calls, 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPackagerReceiptTest, "Vandel.Packager.EditorTargetReceipt", PackagerTestFlags)

bool FVandelPackagerReceiptTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	Engine.RemoveAutomationTool();
	const FString Receipt = Engine.GetProjectPath(TEXT("Binaries/Win64/LumenEditor.target"));
	const auto WriteReceipt = [&Receipt](const FString& Existing)
	{
		IFileManager::Get().Delete(*Receipt);
		if (!Existing.IsEmpty())
		{
			FFileHelper::SaveStringToFile(Existing, *Receipt);
		}
		FVandelPackager::PackageChunk(TEXT("61"), false, false, FOnVandelTransferDone());
		return ReadTextFile(Receipt);
	};

	Engine.SetBuildVersion(TEXT(
		R"({"MajorVersion": 5, "MinorVersion": 6, "PatchVersion": 1, "Changelist": 12345678901, "CompatibleChangelist": 42, "BranchName": "++UE5+Release-5.6\\x", "BuildId": "abc"})"));
	const FString Expected = FString(TEXT("{\n"))
		+ TEXT(
			"\t\"TargetName\": \"LumenEditor\",\n\t\"Platform\": \"Win64\",\n\t\"Configuration\": \"Development\",\n")
		+ TEXT(
			"\t\"BuildSettingsVersion\": \"V6\",\n\t\"TargetBuildEnvironment\": \"Shared\",\n\t\"TargetType\": \"Editor\",\n")
		+ TEXT("\t\"IsTestTarget\": false,\n\t\"Architecture\": \"x64\",\n\t\"Project\": \"../../Lumen.uproject\",\n")
		+ TEXT(
			"\t\"Launch\": \"$(EngineDir)/Binaries/Win64/UnrealEditor.exe\",\n\t\"LaunchCmd\": \"$(EngineDir)/Binaries/Win64/UnrealEditor-Cmd.exe\",\n")
		+ TEXT("\t\"Version\": {\n\t\t\"MajorVersion\": 5,\n\t\t\"MinorVersion\": 6,\n\t\t\"PatchVersion\": 1,\n")
		+ TEXT(
			"\t\t\"Changelist\": 12345678901,\n\t\t\"CompatibleChangelist\": 42,\n\t\t\"IsLicenseeVersion\": 0,\n\t\t\"IsPromotedBuild\": 0,\n")
		+ TEXT("\t\t\"BranchName\": \"++UE5+Release-5.6\\\\x\",\n\t\t\"BuildId\": \"abc\"\n\t},\n")
		+ TEXT(
			"\t\"BuildProducts\": [],\n\t\"RuntimeDependencies\": [],\n\t\"BuildPlugins\": [],\n\t\"AdditionalProperties\": {}\n}\n");
	TestEqual(TEXT("receipt from Build.version, the branch's backslash doubled"), WriteReceipt(FString()), Expected);
	TestEqual(TEXT("an existing receipt is not rewritten"), WriteReceipt(TEXT("mine")), FString(TEXT("mine")));

	Engine.SetBuildVersion(TEXT(R"({"MajorVersion": 4})"));
	const FString Partial = WriteReceipt(FString());
	TestTrue(TEXT("a missing key keeps its start value"),
		Partial.Contains(TEXT("\"MajorVersion\": 4,")) && Partial.Contains(TEXT("\"MinorVersion\": 0,"))
			&& Partial.Contains(TEXT("\"BranchName\": \"UE5\",")) && Partial.Contains(TEXT("\"BuildId\": \"0\"")));

	const FEngineVersion& Current = FEngineVersion::Current();
	const FString FromEngine[] = {
		FString::Printf(TEXT("\"MajorVersion\": %d,"), Current.GetMajor()),
		FString::Printf(TEXT("\"Changelist\": %u,"), Current.GetChangelist()),
		FString::Printf(TEXT("\"CompatibleChangelist\": %u,"), Current.GetChangelist()),
		FString::Printf(TEXT("\"BranchName\": \"%s\","), *Current.GetBranch().Replace(TEXT("+"), TEXT("/"))),
		FString::Printf(TEXT("\"BuildId\": \"%u\""), Current.GetChangelist()),
	};
	for (const FString& BuildVersion : {FString(TEXT("not json")), FString(TEXT("[1, 2]")), FString()})
	{
		Engine.SetBuildVersion(BuildVersion);
		const FString Text = WriteReceipt(FString());
		for (const FString& Line : FromEngine)
		{
			TestTrue(FString::Printf(TEXT("Build.version \"%s\": the running engine's %s"), *BuildVersion, *Line),
				Text.Contains(Line, ESearchCase::CaseSensitive));
		}
	}
	return true;
}

#endif
