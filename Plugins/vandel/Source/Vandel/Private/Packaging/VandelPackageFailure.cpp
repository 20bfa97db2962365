/*
 * Turns the logs of a failed automation run into a message for the user. DiagnosePackageFailure
 * first rules out logs from before the job, then reads the detail log or, failing that, the stdout
 * log, and keeps a copy under a time-stamped name. CollectFailureReasons picks the error lines
 * from that text. With neither log from this run, the message explains an early exit instead.
 */
#include "VandelPackageFailure.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelFileReplace.h"

namespace
{
	constexpr int32 MaxReasons = 12;
	constexpr int32 TailLines = 10;
	constexpr int32 MaxTailLineLength = 300;

	/** The size of a log this run wrote; -1 when it is missing or left over from an earlier run. */
	int64 GetRunLogSize(const FString& Path, const FDateTime& JobStartUtc)
	{
		IFileManager& FileManager = IFileManager::Get();
		const int64 Size = FileManager.FileSize(*Path);
		// File times have whole seconds on some file systems: a log written in the job's first second still counts.
		const FDateTime JobStartSecond(JobStartUtc.GetTicks() - JobStartUtc.GetTicks() % ETimespan::TicksPerSecond);
		// A job started at 10:00:05.7 is cut to 10:00:05.0, so a log stamped 10:00:05 passes and
		// one stamped 10:00:04 gives -1.
		return Size >= 0 && FileManager.GetTimeStamp(*Path) >= JobStartSecond ? Size : -1;
	}

	FString DescribeSize(int64 Size)
	{
		return Size >= 0 ? FString::Printf(TEXT("%lld字节"), Size) : FString(TEXT("不存在"));
	}

	FString MakeQuickExitExplanation(const FString& EnvFile)
	{
		// The batch file writes the environment dump first; an empty file is the one prepared before it ran.
		const bool bHasEnvDump = IFileManager::Get().FileSize(*EnvFile) > 0;
		// The piece with %LOCALAPPDATA% is joined outside Printf, which would take its percent
		// sign as the start of a format.
		return FString(TEXT("\n【秒退】UAT 没写出任何日志就退出了, 说明失败发生在 cook 之前。常见原因:"))
			+ TEXT("\n 1) 工程被判为\"代码型\", 但缺少 Binaries\\<工程>Editor.target")
			+ TEXT("\n    (美术机没有 VS/不能编译, 触发 UAT 秒退) —— 见交接文档坑点 #6")
			+ TEXT("\n 2) 启用的代码插件缺少对应目标的二进制(如插件只带编辑器版、没有游戏版)")
			+ TEXT("\n 3) 编辑器注入的 Zen/DDC 环境变量与 UAT 冲突 —— 见交接文档坑点 #14")
			+ FString::Printf(TEXT("\n\n可查环境快照(对比手动运行): %s"), bHasEnvDump ? *EnvFile : TEXT("(未生成)"))
			+ TEXT("\n可查 UAT 自己的完整日志: %LOCALAPPDATA%\\Unreal Engine\\AutomationTool\\Logs\\<引擎版本>\\");
	}
}

TArray<FString> Vandel::CollectFailureReasons(const FString& LogText)
{
	TArray<FString> Lines;
	LogText.ParseIntoArrayLines(Lines, true);

	TArray<FString> Reasons;
	for (const FString& RawLine : Lines)
	{
		if (Reasons.Num() >= MaxReasons)
		{
			break;
		}
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.Contains(TEXT(": Error: ")) && !Line.Contains(TEXT("[Callstack]"))
			&& !Line.Contains(TEXT("LogOutputDevice")))
		{
			// "LogCook: Error: Missing file" gives "Missing file". Without the prefix, the same
			// error reported from two log categories is held once.
			const FString Reason = Line.Mid(Line.Find(TEXT("Error: ")) + FCString::Strlen(TEXT("Error: ")));
			const bool bKnown = Reasons.ContainsByPredicate(
				[&Reason](const FString& Held) { return Held.Equals(Reason, ESearchCase::IgnoreCase); });
			if (!bKnown)
			{
				Reasons.Add(Reason);
			}
		}
		else if (Line.Contains(TEXT("Failure - ")) && Line.Contains(TEXT("error")))
		{
			// Kept whole and not compared with the reasons already held, so equal lines can
			// repeat.
			Reasons.Add(Line);
		}
	}
	if (Reasons.Num() > 0)
	{
		return Reasons;
	}
	// With 25 lines this takes indexes 15 to 24; Max keeps the start at 0 for a log of four. Lines
	// of blanks alone are skipped, so fewer than ten may come back.
	for (int32 Index = FMath::Max(0, Lines.Num() - TailLines); Index < Lines.Num(); ++Index)
	{
		const FString Line = Lines[Index].TrimStartAndEnd();
		if (!Line.IsEmpty())
		{
			Reasons.Add(Line.Left(MaxTailLineLength));
		}
	}
	return Reasons;
}

FString Vandel::DiagnosePackageFailure(const FString& PakOutputDir, const FString& ChunkId, int32 ExitCode,
	const FDateTime& JobStartUtc)
{
	const FString Stamp = FDateTime::Now().ToString(TEXT("%Y%m%d_%H%M%S"));
	const FString FailedLog =
		FPaths::Combine(PakOutputDir, FString::Printf(TEXT("uat_%s_failed_%s.log"), *ChunkId, *Stamp));
	const FString DetailLog = FPaths::Combine(PakOutputDir, FString::Printf(TEXT("uat_%s_detail.log"), *ChunkId));
	const FString StdoutLog = FPaths::Combine(PakOutputDir, FString::Printf(TEXT("uat_%s.log"), *ChunkId));
	const FString EnvFile = FPaths::Combine(PakOutputDir, FString::Printf(TEXT("pack_%s_env.txt"), *ChunkId));

	const int64 DetailSize = GetRunLogSize(DetailLog, JobStartUtc);
	const int64 StdoutSize = GetRunLogSize(StdoutLog, JobStartUtc);
	FString Source;
	FString LogText;
	// The stdout log is read when the detail log is stale, missing or unreadable. If neither
	// loads, Source stays empty and no copy is made.
	if (DetailSize >= 0 && FFileHelper::LoadFileToString(LogText, *DetailLog))
	{
		Source = DetailLog;
	}
	else if (StdoutSize >= 0 && FFileHelper::LoadFileToString(LogText, *StdoutLog))
	{
		Source = StdoutLog;
	}
	if (!Source.IsEmpty() && VandelFileReplace::ReplaceWithCopy(FailedLog, Source))
	{
		UE_LOG(LogTemp, Display, TEXT("[Vandel] 打包失败日志已保留: %s"), *FailedLog);
	}

	const TArray<FString> Reasons = CollectFailureReasons(LogText);
	const FString Head = FString::Printf(TEXT("退出码: %d"), ExitCode)
		+ FString::Printf(TEXT("\n日志: detail=%s, stdout=%s"), *DescribeSize(DetailSize), *DescribeSize(StdoutSize));

	FString ReasonsText;
	for (const FString& Reason : Reasons)
	{
		ReasonsText += TEXT("\n• ") + Reason;
	}
	// Two negative sizes mean that no log dates from this run. A log that is present but empty has
	// size 0 and falls to the branch below.
	if (DetailSize < 0 && StdoutSize < 0)
	{
		ReasonsText = MakeQuickExitExplanation(EnvFile);
	}
	else if (Reasons.Num() == 0)
	{
		ReasonsText = TEXT("\n(日志存在但没找到错误行, 请看完整失败日志)");
	}

	// Looks at the disk, since the copy can fail even when a log was read.
	const FString FullLog = IFileManager::Get().FileExists(*FailedLog)
		? FString::Printf(TEXT("%s\\uat_%s_failed_%s.log"), *PakOutputDir, *ChunkId, *Stamp)
		: FString(TEXT("(无 — UAT 未产出日志)"));
	return FString::Printf(TEXT("打包失败 (退出码 %d)\n%s\n失败原因:%s\n\n完整失败日志: %s"), ExitCode, *Head,
		*ReasonsText, *FullLog);
}
