/*
 * Builds the text of the packaging batch file and the command line that it runs; no file is
 * written here. The texts are inserted as given, so a path or chunk id has to pass
 * CanBatchFileHold beforehand. That check suits the single parts, since the finished arguments
 * hold quotes of their own.
 */
#include "VandelPackageScript.h"

FString Vandel::MakeAutomationArguments(const FString& ProjectFile, const FString& ChunkId, bool bIterate,
	bool bCookAll)
{
	// Each optional switch brings its own trailing space, so leaving it out leaves no gap.
	return FString::Printf(
		TEXT(
			"-AllowStdOutLogVerbosity BuildCookRun -project=\"%s\" -platform=Win64 -game -clientconfig=Development -cook %s%s-chunkid=%s -unversionedcookedcontent -utf8output -stdlog -NoP4 -NoCompile -SkipBuild -skipstage"),
		*ProjectFile, bIterate ? TEXT("-iterate ") : TEXT(""), bCookAll ? TEXT("-CookAll ") : TEXT(""), *ChunkId);
}

FString Vandel::MakePackageScript(const FString& EnvFile, const FString& RunUAT, const FString& Arguments,
	const FString& LogFile)
{
	const FString Rule = TEXT("echo ============================================");
	// UAT_EC takes the exit code right after the run, as later commands change ERRORLEVEL. In the
	// PowerShell line a single quote in the path is doubled: "a'b" becomes "a''b".
	const FString Lines[] = {
		TEXT("@echo off"),
		// The file is UTF-8: the console reads it so from here on, before any path (which may be Chinese) is used.
		TEXT("chcp 65001 >nul"),
		FString::Printf(TEXT("set > \"%s\""), *EnvFile),
		TEXT("set \"UE-ZenDataPath=%TEMP%\\VandelZen\""),
		TEXT("set \"UE-ZenSubprocessDataPath=%TEMP%\\VandelZen\""),
		TEXT("set \"UE-SharedDataCachePath=\""),
		TEXT("set \"UE-ZenStoreEnabled=\""),
		TEXT("set \"LPP_PROCESS_RESTART_ID=\""),
		TEXT("set \"LPP_RESTART_ID=\""),
		TEXT("set \"UE_DesktopUnrealProcess=\""),
		TEXT("set \"UE_EditorUIPid=\""),
		FString::Printf(TEXT("\"%s\" %s > \"%s\" 2>&1"), *RunUAT, *Arguments, *LogFile),
		TEXT("set \"UAT_EC=%ERRORLEVEL%\""),
		TEXT("if \"%UAT_EC%\"==\"0\" goto :ok"),
		TEXT("echo."),
		Rule,
		TEXT("echo [Vandel] PACK FAILED (exit code %UAT_EC%). Log tail:"),
		Rule,
		FString::Printf(TEXT("powershell -NoProfile -Command \"Get-Content -Tail 80 -LiteralPath '%s'\""),
			*LogFile.Replace(TEXT("'"), TEXT("''"))),
		TEXT("echo."),
		TEXT("echo Press any key to close this window..."),
		TEXT("pause >nul"),
		TEXT(":ok"),
		TEXT("exit /b %UAT_EC%"),
	};
	FString Script;
	for (const FString& Line : Lines)
	{
		Script += Line;
		Script += TEXT("\r\n");
	}
	return Script;
}

bool Vandel::CanBatchFileHold(const FString& Text)
{
	for (const TCHAR Char : Text)
	{
		const bool bControl = Char < 0x20 || Char == 0x7F;
		// A percent sign expands variables even inside quotes, a double quote ends the quoting,
		// and an exclamation mark expands once delayed expansion is on.
		if (bControl || Char == TEXT('%') || Char == TEXT('"') || Char == TEXT('!'))
		{
			return false;
		}
	}
	return true;
}
