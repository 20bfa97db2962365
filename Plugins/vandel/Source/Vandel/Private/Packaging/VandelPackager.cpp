/*
 * Runs one chunk packaging job at a time through the engine's RunUAT batch file, then repacks the
 * cooked files for the client. PackageChunk validates, writes a batch script and starts it; after
 * that Tick must be called repeatedly, since it is what reads the log, notices the end of the
 * process and delivers the result. The script's output arrives through a log file, which
 * ReadPipeOutput reads in pieces and ParseOutputLine turns into Stage and Progress. All state is
 * static and belongs to the current job, so bPackaging guards it against a second one.
 */
#include "VandelPackager.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileManager.h"
#include "Internationalization/Regex.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Templates/UniquePtr.h"
#include "VandelEditorTargetReceipt.h"
#include "Login/VandelOwnerOnlyFile.h"
#include "VandelPackageFailure.h"
#include "VandelPackageScript.h"
#include "VandelRepack.h"
#include "VandelSafeName.h"
#include "VandelFileReplace.h"
#include "VandelUtf8.h"
#include "Transfers/VandelTransferRequests.h"

bool FVandelPackager::bPackaging = false;
bool FVandelPackager::bHasLastResult = false;
bool FVandelPackager::bLastResultFailed = false;
FString FVandelPackager::LastResultMessage;
FProcHandle FVandelPackager::PackageProc;
EVandelStage FVandelPackager::Stage = EVandelStage::Idle;
float FVandelPackager::Progress = 0.0f;
int32 FVandelPackager::CookedCount = 0;
int32 FVandelPackager::TotalCount = 0;
// Byte offset of the first log byte not yet parsed, which can be less than the size last seen.
int64 FVandelPackager::LastLogSize = 0;
FString FVandelPackager::CurrentChunkId;
FString FVandelPackager::StagingDir;
FString FVandelPackager::PakOutputDir;
FOnVandelTransferDone FVandelPackager::CurrentCallback;
FDateTime FVandelPackager::JobStartUtc;

namespace
{
	// The command interpreter can take a forward slash as the start of a switch, so paths that the
	// script uses directly are converted.
	FString WithBackslashes(const FString& Path)
	{
		return Path.Replace(TEXT("/"), TEXT("\\"), ESearchCase::CaseSensitive);
	}

	// PackageChunk and ReadPipeOutput both build the path here, so the file written is the file
	// read; chunk 3004 gives "uat_3004.log".
	FString GetAutomationLogPath(const FString& PakOutputDir, const FString& ChunkId)
	{
		return FPaths::Combine(PakOutputDir, FString::Printf(TEXT("uat_%s.log"), *ChunkId));
	}
}

// Drops the callback without stopping the job: the run continues, and its end then reaches nobody.
void FVandelPackager::ReleaseDoneCallback()
{
	CurrentCallback.Unbind();
}

void FVandelPackager::PackageChunk(const FString& ChunkId, bool bIterate, bool bCookAll,
	const FOnVandelTransferDone& OnDone)
{
	if (bPackaging)
	{
		OnDone.ExecuteIfBound(false, ChunkId, TEXT("已有打包任务在进行中"));
		return;
	}
	// The id becomes part of folder names, file names and the batch script, so it is checked
	// before any of them is built.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnDone.ExecuteIfBound(false, ChunkId, Vandel::InvalidChunkIdText(ChunkId));
		return;
	}

	const FString EngineDir = FPaths::ConvertRelativePathToFull(FPaths::EngineDir());
	const FString ProjectFile = FPaths::ConvertRelativePathToFull(FPaths::GetProjectFilePath());
	const FString RunUAT = FPaths::Combine(EngineDir, TEXT("Build"), TEXT("BatchFiles"), TEXT("RunUAT.bat"));
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 打包工程(当前项目): %s"), *ProjectFile);
	Vandel::EnsureEditorTargetReceipt(ProjectFile);
	if (!IFileManager::Get().FileExists(*RunUAT))
	{
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("RunUAT.bat 不存在: %s"), *RunUAT));
		return;
	}

	CurrentChunkId = ChunkId;
	StagingDir = GetStagingDir(ChunkId);
	PakOutputDir = GetPakOutputDir(ChunkId);
	CurrentCallback = OnDone;
	IFileManager::Get().MakeDirectory(*PakOutputDir, true);
	IFileManager::Get().MakeDirectory(*StagingDir, true);

	const FString LogFile = GetAutomationLogPath(PakOutputDir, ChunkId);
	const FString Arguments = Vandel::MakeAutomationArguments(ProjectFile, ChunkId, bIterate, bCookAll);
	LastLogSize = 0;
	JobStartUtc = FDateTime::UtcNow();
	// The log of an earlier run would be read as this run's until the new one replaces it.
	IFileManager::Get().Delete(*LogFile, false, true, true);

	const FString BatchFile =
		WithBackslashes(FPaths::Combine(PakOutputDir, FString::Printf(TEXT("pack_%s.bat"), *ChunkId)));
	const FString EnvFile = FPaths::Combine(PakOutputDir, FString::Printf(TEXT("pack_%s_env.txt"), *ChunkId));
	// The order matters: entries 0, 1 and 3 are passed to MakePackageScript by index. ProjectFile
	// is here only for the check below, as it reaches the script inside Arguments.
	const FString Substituted[] = {WithBackslashes(EnvFile), WithBackslashes(RunUAT), ProjectFile,
		WithBackslashes(LogFile)};
	for (const FString& Path : Substituted)
	{
		if (!Vandel::CanBatchFileHold(Path))
		{
			OnDone.ExecuteIfBound(false, ChunkId,
				FString::Printf(TEXT("无法写入打包脚本: 路径含批处理无法表示的字符: %s"), *Path));
			return;
		}
	}
	const FString Script = Vandel::MakePackageScript(Substituted[0], Substituted[1], Arguments, Substituted[3]);
	// Written without a byte order mark, because the command interpreter would read the mark as
	// part of the first command.
	if (!VandelFileReplace::ReplaceFile(BatchFile, [&Script](const FString& TempFile)
	{ return FFileHelper::SaveStringToFile(Script, *TempFile, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM); }))
	{
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("无法写入打包脚本: %s"), *BatchFile));
		return;
	}
	// The environment dump may hold other tools' secrets: only the user may read it.
	Vandel::PrepareOwnerOnlyFile(EnvFile);
	UE_LOG(LogTemp, Display, TEXT("[Vandel] Package: %s"), *BatchFile);

	// No pipes are passed, so progress can come only from the log file. The engine folder is the
	// working directory, hence the absolute paths elsewhere.
	PackageProc =
		FPlatformProcess::CreateProc(*BatchFile, TEXT(""), true, false, false, nullptr, 0, *EngineDir, nullptr);
	if (!PackageProc.IsValid())
	{
		bPackaging = false;
		OnDone.ExecuteIfBound(false, ChunkId, TEXT("无法启动打包脚本"));
		return;
	}
	Stage = EVandelStage::Cooking;
	Progress = 0.0f;
	// Set only once the process runs, so each early return above leaves the packager free for
	// another job.
	bPackaging = true;
}

void FVandelPackager::Tick()
{
	if (!bPackaging || !PackageProc.IsValid())
	{
		return;
	}
	ReadPipeOutput();
	if (FPlatformProcess::IsProcRunning(PackageProc))
	{
		return;
	}
	// Lines written between the read above and the end of the process are picked up here,
	// including a last line without a newline.
	ReadPipeOutput(true);

	int32 ExitCode = 0;
	if (!FPlatformProcess::GetProcReturnCode(PackageProc, &ExitCode))
	{
		ExitCode = 0;
	}
	FPlatformProcess::CloseProc(PackageProc);
	PackageProc.Reset();

	// The exit code decides the outcome and overwrites whatever Stage the log lines had set.
	if (ExitCode != 0)
	{
		Stage = EVandelStage::Failed;
		bPackaging = false;
		FinishFailedRun(ExitCode);
		return;
	}
	Stage = EVandelStage::Done;
	Progress = 100.0f;
	bHasLastResult = true;
	bLastResultFailed = false;
	LastResultMessage = FString::Printf(TEXT("打包成功: %s"), *CurrentChunkId);
	// Copies: the callback may start the next job, which replaces both. The callback is delivered once, so the job lets
	// go of it: kept, it would hold its owner's code past the owner.
	const FString ChunkId = CurrentChunkId;
	const FOnVandelTransferDone Callback = CurrentCallback;
	CurrentCallback.Unbind();
	// bPackaging is still true here, so a new job is refused until the repack has ended.
	ExtractPakFromStaging(ChunkId, Callback);
}

// Forgets only the stored outcome; Stage, Progress and a running job are left alone.
void FVandelPackager::ClearLastResult()
{
	bHasLastResult = false;
	bLastResultFailed = false;
	LastResultMessage.Empty();
}

FString FVandelPackager::GetStageName()
{
	switch (Stage)
	{
	case EVandelStage::Cooking:
		return TEXT("Cook");
	case EVandelStage::Staging:
		return TEXT("Stage");
	case EVandelStage::Packaging:
		return TEXT("Pak");
	case EVandelStage::Done:
		return TEXT("完成");
	case EVandelStage::Failed:
		return TEXT("失败");
	default:
		return TEXT("等待");
	}
}

FString FVandelPackager::GetStagingDir(const FString& ChunkId)
{
	return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()), TEXT("vandelcache"),
		TEXT("Staging"), ChunkId);
}

// For chunk 3004 this is "vandelcache/Paks/3004" under the project folder. The script, its log,
// the response file and the final pak share it.
FString FVandelPackager::GetPakOutputDir(const FString& ChunkId)
{
	return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()), TEXT("vandelcache"), TEXT("Paks"),
		ChunkId);
}

void FVandelPackager::ReadPipeOutput(bool bFinal)
{
	// Write sharing is allowed: the batch process holds the log open for writing while it runs.
	const TUniquePtr<IFileHandle> Log(
		IPlatformFile::GetPlatformPhysical().OpenRead(*GetAutomationLogPath(PakOutputDir, CurrentChunkId), true));
	if (!Log)
	{
		return;
	}
	const int64 Size = Log->Size();
	// A log shorter than the offset has been replaced or truncated, so reading starts again from
	// its beginning.
	if (Size < LastLogSize)
	{
		LastLogSize = 0;
	}
	if (Size <= LastLogSize)
	{
		return;
	}
	TArray<uint8> Bytes;
	Bytes.SetNumUninitialized(static_cast<int32>(Size - LastLogSize));
	if (!Log->Seek(LastLogSize) || !Log->Read(Bytes.GetData(), Bytes.Num()))
	{
		return;
	}

	// A line the tool is still writing waits for the next read, unless the tool has ended.
	int32 End = Bytes.Num();
	if (!bFinal)
	{
		// With offset 100, size 160 and the last newline at index 49 of the 60 new bytes, End is
		// 50 and the offset moves to 150; the other 10 bytes are read again next time. Without a
		// newline FindLast gives -1, so End is 0 and nothing is consumed.
		End = Bytes.FindLast(static_cast<uint8>('\n')) + 1;
	}
	LastLogSize += End;
	// Only a final read can end in a zero byte, as other reads end at a newline. The offset has
	// already moved past it.
	if (End > 0 && Bytes[End - 1] == 0)
	{
		--End;
	}
	TArray<FString> Lines;
	Vandel::Utf8ToString(Bytes, End).ParseIntoArrayLines(Lines, true);
	for (const FString& Line : Lines)
	{
		ParseOutputLine(Line);
	}
}

// The first matching branch wins, so a line changes the stage at most once. Lines that match
// nothing leave Stage and Progress as they were.
void FVandelPackager::ParseOutputLine(const FString& Line)
{
	if (Line.Contains(TEXT("Cooked packages")))
	{
		Stage = EVandelStage::Cooking;
		static const FRegexPattern CountsPattern(TEXT("Cooked packages (\\d+).*Total (\\d+)"));
		FRegexMatcher Matcher(CountsPattern, Line);
		if (Matcher.FindNext())
		{
			CookedCount = FCString::Atoi(*Matcher.GetCaptureGroup(1));
			TotalCount = FCString::Atoi(*Matcher.GetCaptureGroup(2));
			// "Cooked packages 150 ... Total 600" gives 25 percent. A total of 0 keeps the earlier
			// progress and avoids a division by zero.
			if (TotalCount > 0)
			{
				Progress = static_cast<float>(CookedCount) / static_cast<float>(TotalCount) * 100.0f;
			}
		}
	}
	else if (Line.Contains(TEXT("LogCook: Display: Staging")) || Line.Contains(TEXT("Staging files"))
		|| Line.Contains(TEXT("Copying staged files")))
	{
		Stage = EVandelStage::Staging;
		Progress = 100.0f;
	}
	else if (Line.Contains(TEXT("LogPakFile")) || Line.Contains(TEXT("Creating pak"))
		|| Line.Contains(TEXT("GeneratePaks")))
	{
		Stage = EVandelStage::Packaging;
		Progress = 100.0f;
	}
	else if (Line.Contains(TEXT("BUILD SUCCESSFUL")))
	{
		Stage = EVandelStage::Done;
		Progress = 100.0f;
	}
	else if (Line.Contains(TEXT("BUILD FAILED")))
	{
		Stage = EVandelStage::Failed;
	}
}

// Tick clears bPackaging before calling this, so the callback may start the next job at once.
void FVandelPackager::FinishFailedRun(int32 ExitCode)
{
	LastResultMessage = Vandel::DiagnosePackageFailure(PakOutputDir, CurrentChunkId, ExitCode, JobStartUtc);
	bHasLastResult = true;
	bLastResultFailed = true;
	const FString ChunkId = CurrentChunkId;
	// Copied because the callback may call ClearLastResult or start a job while it still uses the
	// text.
	const FString Message = LastResultMessage;
	const FOnVandelTransferDone Callback = CurrentCallback;
	// Unbinding after the call would wipe the callback of a job started from inside it.
	CurrentCallback.Unbind();
	Callback.ExecuteIfBound(false, ChunkId, Message);
}

// Blocks Tick's caller until the pak tool ends. The callback gets the repack's result, so a run
// that cooked successfully can still be reported as failed.
void FVandelPackager::ExtractPakFromStaging(const FString& ChunkId, const FOnVandelTransferDone& OnDone)
{
	const Vandel::FRepackResult Result = Vandel::RepackCookedChunk(ChunkId, PakOutputDir);
	bPackaging = false;
	OnDone.ExecuteIfBound(Result.bOk, ChunkId, Result.Message);
}
