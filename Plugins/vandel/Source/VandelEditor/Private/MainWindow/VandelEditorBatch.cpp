/*
 * Builds and runs the batch files that do work which has to wait until the editor has closed:
 * restarting it, or deleting its DDC or Zen cache. A Compose function returns the script's lines,
 * or an unset optional when a path can't be written into a batch file. WriteBatch then stores the
 * lines under a file name in the project's vandelcache folder, and StartBatch runs the file of
 * that name, so writing has to come first. The scripts poll the task list for UnrealEditor.exe, so
 * the caller must see to it that the editor closes.
 */
#include "MainWindow/VandelEditorBatch.h"

#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "VandelFileReplace.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace VandelEditorBatch
{
	namespace
	{
		/**
		 * Whether Value can be written between quotes into a batch file as it stands: the file holds one byte per
		 * character, and the command processor would expand "%" and "!" and end the quotes at a '"'.
		 */
		bool IsSafeInBatch(const FString& Value)
		{
			for (const TCHAR Char : Value)
			{
				// Leaves printable ASCII without the three special characters. "D:\My Game"
				// passes, a folder with an accented or Chinese letter is refused, and an empty
				// value passes, so callers test for that themselves.
				if (Char < 0x20 || Char > 0x7E || Char == TEXT('%') || Char == TEXT('"') || Char == TEXT('!'))
				{
					return false;
				}
			}
			return true;
		}

		bool AreSafeInBatch(std::initializer_list<const FString*> Values)
		{
			for (const FString* Value : Values)
			{
				if (!IsSafeInBatch(*Value))
				{
					return false;
				}
			}
			return true;
		}

		/** A folder made absolute, without a trailing separator, written the Windows way. */
		FString ToWindowsFolder(const FString& Folder)
		{
			FString Full = FPaths::ConvertRelativePathToFull(Folder);
			// Normalizing works on forward slashes, so it comes before the switch to backslashes.
			// Without a trailing separator, callers can append "\\Cooked" and the like directly.
			FPaths::NormalizeDirectoryName(Full);
			return Full.Replace(TEXT("/"), TEXT("\\"));
		}

		FString GetLocalAppData()
		{
			// Empty when the variable is not set; the callers then leave out the steps that need
			// it.
			return FPlatformMisc::GetEnvironmentVariable(TEXT("LOCALAPPDATA"));
		}

		// "find" sets errorlevel 0 when an editor is listed and 1 when none is, so "if errorlevel
		// 1" means that the editor is gone. Any running editor counts, also one with another
		// project.
		const TCHAR* const WaitForEditorLine =
			TEXT("tasklist /FI \"IMAGENAME eq UnrealEditor.exe\" 2>nul | find /I \"UnrealEditor.exe\" >nul");
	}

	// Waits without a limit, looking every two seconds, and then opens the same project again.
	TOptional<TArray<FString>> ComposeRestartEditor()
	{
		const FString Editor = FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::EngineDir()),
			TEXT("Binaries/Win64/UnrealEditor.exe"));
		const FString Project = FPaths::ConvertRelativePathToFull(FPaths::GetProjectFilePath());
		if (!AreSafeInBatch({&Editor, &Project}))
		{
			return {};
		}
		// The empty quotes after "start" are the window title; without them the quoted editor path
		// would be taken for it.
		return TArray<FString>{
			TEXT("@echo off"),
			TEXT(":wait"),
			WaitForEditorLine,
			TEXT("if not errorlevel 1 ( timeout /t 2 /nobreak >nul & goto wait )"),
			FString::Printf(TEXT("start \"\" \"%s\" \"%s\""), *Editor, *Project),
		};
	}

	// Waits at most 30 rounds of two seconds, about a minute, and then deletes even if an editor
	// still runs; files in use are skipped. The editor is not started again.
	TOptional<TArray<FString>> ComposeClearDdcCache()
	{
		const FString ProjectFolder = ToWindowsFolder(FPaths::ProjectDir());
		const FString SavedFolder = ToWindowsFolder(FPaths::ProjectSavedDir());
		const FString LocalAppData = GetLocalAppData();
		if (!AreSafeInBatch({&ProjectFolder, &SavedFolder, &LocalAppData}))
		{
			return {};
		}
		TArray<FString> Lines = {
			TEXT("@echo off"),
			TEXT("set \"ZEN_ACTIVE=0\""),
			TEXT("tasklist /FI \"IMAGENAME eq zenserver.exe\" 2>nul | find /I \"zenserver.exe\" >nul"),
			TEXT("if not errorlevel 1 set \"ZEN_ACTIVE=1\""),
			TEXT("title Vandel 清理DDC缓存"),
			TEXT("echo ============================================"),
			TEXT("echo  Vandel DDC 清理  (本窗口会显示删除进度)"),
			TEXT("echo ============================================"),
			TEXT("echo [1/6] 等待编辑器退出(避免占用 DDC)..."),
			TEXT("set /a _N=30"),
			TEXT(":wait"),
			WaitForEditorLine,
			TEXT("if errorlevel 1 goto editor_gone"),
			TEXT("timeout /t 2 /nobreak >nul"),
			TEXT("set /a _N-=1"),
			// The parentheses of the message are escaped: inside the block a bare ")" would end it.
			TEXT("if %_N% gtr 0 ( echo    编辑器仍在运行, 继续等待^(%_N% 次剩余^)... & goto wait )"),
			TEXT("echo [警告] 等待超时, 仍继续删除(被占用的文件会跳过)"),
			TEXT(":editor_gone"),
			TEXT("echo [2/6] 删除上次 cook 产物 (Saved/Cooked)..."),
			FString::Printf(TEXT("rmdir /s /q \"%s\\Cooked\""), *SavedFolder),
			TEXT("echo [3/6] 删除 Saved/DerivedDataCache..."),
			FString::Printf(TEXT("rmdir /s /q \"%s\\DerivedDataCache\""), *SavedFolder),
			// Escaped, or "<" and ">" would redirect the echo.
			TEXT("echo [4/6] 删除本工程文件 DDC (^<项目^>/DerivedDataCache)..."),
			FString::Printf(TEXT("rmdir /s /q \"%s\\DerivedDataCache\""), *ProjectFolder),
		};
		// With an empty value the paths would begin at "\\UnrealEngine", the root of the current
		// drive.
		if (!LocalAppData.IsEmpty())
		{
			Lines.Add(TEXT("echo [5/6] 删除旧版残留文件 DDC..."));
			// Percent signs are halved twice: Printf turns four into two, and the batch file reads
			// "%%D" as the loop variable.
			Lines.Add(FString::
					Printf(TEXT("for /d %%%%D in (\"%s\\UnrealEngine\\*\") do rmdir /s /q \"%%%%D\\DerivedDataCache\""),
						*LocalAppData));
			Lines.Add(FString::Printf(TEXT("rmdir /s /q \"%s\\UnrealEngine\\DerivedDataCache\""), *LocalAppData));
		}
		// Each folder is tested before its second, silent rmdir, so the verdict shown describes
		// the first deletion.
		Lines.Append({
			TEXT("echo [6/7] 校验删除结果..."),
			TEXT("timeout /t 2 /nobreak >nul"),
			FString::Printf(TEXT(
								"if exist \"%s\\DerivedDataCache\\*\" (echo   [X] 工程DDC 仍有内容!) else (echo   [OK] "
								"工程DDC 已清空)"),
				*ProjectFolder),
			FString::Printf(TEXT("rmdir /s /q \"%s\\DerivedDataCache\" 2>nul"), *ProjectFolder),
			FString::Printf(TEXT("if exist \"%s\\Cooked\\*\" (echo   [X] Saved/Cooked 仍有内容!) else (echo   [OK] "
								 "Saved/Cooked 已清空)"),
				*SavedFolder),
			FString::Printf(TEXT("rmdir /s /q \"%s\\Cooked\" 2>nul"), *SavedFolder),
			FString::
				Printf(TEXT("if exist \"%s\\DerivedDataCache\\*\" (echo   [X] Saved/DDC 仍有内容!) else (echo   [OK] "
							"Saved/DDC 已清空)"),
					*SavedFolder),
			FString::Printf(TEXT("rmdir /s /q \"%s\\DerivedDataCache\" 2>nul"), *SavedFolder),
			TEXT("echo [7/7] 清理完成(空目录已尝试移除, 不影响 cook)。编辑器未自动重开, 请需要时手动打开。"),
			TEXT("echo."),
			TEXT("echo 本窗口 8 秒后自动关闭..."),
			TEXT("timeout /t 8 /nobreak >nul"),
		});
		return Lines;
	}

	// Has the same limited wait as the DDC script. The Zen server is stopped before its data is
	// deleted, because a running server holds the files open; the two-second pause gives it time
	// to let go.
	TOptional<TArray<FString>> ComposeClearZenCache()
	{
		const FString LocalAppData = GetLocalAppData();
		if (!IsSafeInBatch(LocalAppData))
		{
			return {};
		}
		TArray<FString> Lines = {
			TEXT("@echo off"),
			TEXT("title Vandel 清理Zen缓存"),
			TEXT("echo [1/3] 等待编辑器退出..."),
			TEXT("set /a _N=30"),
			TEXT(":wait"),
			WaitForEditorLine,
			TEXT("if errorlevel 1 goto zen_go"),
			TEXT("timeout /t 2 /nobreak >nul"),
			TEXT("set /a _N-=1"),
			TEXT("if %_N% gtr 0 ( echo    编辑器仍在运行, 继续等待... & goto wait )"),
			TEXT(":zen_go"),
			TEXT("echo [2/3] 停止 zenserver 并删除 Zen 数据..."),
			TEXT("taskkill /F /IM zenserver.exe >nul 2>&1"),
			TEXT("timeout /t 2 /nobreak >nul"),
		};
		if (!LocalAppData.IsEmpty())
		{
			// Left out when the folder is unknown; the script then still stops the server but
			// deletes nothing.
			Lines.Add(FString::Printf(TEXT("rmdir /s /q \"%s\\UnrealEngine\\Common\\Zen\\Data\""), *LocalAppData));
		}
		Lines.Append({
			TEXT("echo [3/3] 清理完成。编辑器未自动重开, 请需要时手动打开。"),
			TEXT("timeout /t 8 /nobreak >nul"),
		});
		return Lines;
	}

	// Shared by WriteBatch and StartBatch, so the same file name leads both to the same absolute
	// path.
	FString GetBatchPath(const FString& FileName)
	{
		return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), FileName));
	}

	bool WriteBatch(const FString& FileName, const TArray<FString>& Lines)
	{
		const FString BatchPath = GetBatchPath(FileName);
		// The script's own path is checked as well, because StartBatch puts it between quotes on a
		// cmd.exe command line.
		if (!IsSafeInBatch(BatchPath))
		{
			return false;
		}
		FString Text;
		for (const FString& Line : Lines)
		{
			Text += Line + TEXT("\r\n");
		}
		// The text goes to the temporary file handed to the lambda, and ReplaceFile is left to put
		// it in the script's place.
		return VandelFileReplace::ReplaceFile(BatchPath, [&Text](const FString& TempFile)
		{ return FFileHelper::SaveStringToFile(Text, *TempFile, FFileHelper::EEncodingOptions::ForceAnsi); });
	}

	// True means that cmd.exe started, not that the script succeeded. The process is detached and
	// only its handle is closed here, so the script goes on after the editor exits.
	bool StartBatch(const FString& FileName)
	{
		// The outer quotes are the command processor's own: it strips them and runs the quoted path.
		const FString Parameters = FString::Printf(TEXT("/c \"\"%s\"\""), *GetBatchPath(FileName));
		FProcHandle Process = FPlatformProcess::CreateProc(TEXT("cmd.exe"), *Parameters, true, false, false, nullptr, 0,
			nullptr, nullptr);
		if (!Process.IsValid())
		{
			return false;
		}
		FPlatformProcess::CloseProc(Process);
		return true;
	}
}
