/*
 * Points descriptors 1 and 2 at a temporary file, which catches child processes and direct writes
 * as well as stdio. The constructor starts this, Finish reads the file and ends it, and the
 * destructor ends it if Finish did not. Two globals mirror the descriptors for the crash handler.
 */
#include "HostOutputCapture.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
	// What the crash handler needs, set while a capture is active: the file it fills and where standard error was.
	volatile sig_atomic_t CrashCaptureFile = -1;
	volatile sig_atomic_t CrashErrorOutput = -1;

	constexpr int CrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

	// Keeps to descriptor calls and a stack buffer, because the heap and stdio may be unusable in
	// a crashing process.
	extern "C" void WriteCaptureOnCrash(int Signal)
	{
		const int File = CrashCaptureFile;
		const int Error = CrashErrorOutput;
		if (File >= 0 && Error >= 0)
		{
			dup2(Error, STDOUT_FILENO);
			dup2(Error, STDERR_FILENO);
			lseek(File, 0, SEEK_SET);
			char Buffer[4096];
			ssize_t Count = 0;
			while ((Count = read(File, Buffer, sizeof(Buffer))) > 0)
			{
				if (write(Error, Buffer, static_cast<size_t>(Count)) < 0)
				{
					break;
				}
			}
		}
		// With the default action back, raising the signal again ends the process by that signal,
		// so its exit status still tells the cause.
		std::signal(Signal, SIG_DFL);
		std::raise(Signal);
	}

	void InstallCrashHandlers()
	{
		static const bool bInstalled = []()
		{
			for (const int Signal : CrashSignals)
			{
				std::signal(Signal, &WriteCaptureOnCrash);
			}
			return true;
		}();
		(void)bInstalled;
	}

	std::string ReadAll(int File)
	{
		std::string Text;
		lseek(File, 0, SEEK_SET);
		char Buffer[4096];
		ssize_t Count = 0;
		while ((Count = read(File, Buffer, sizeof(Buffer))) > 0)
		{
			Text.append(Buffer, static_cast<size_t>(Count));
		}
		return Text;
	}
}

FHostOutputCapture::FHostOutputCapture()
{
	std::FILE* const File = std::tmpfile();
	if (!File)
	{
		// CaptureFile stays -1, so output passes through uncaptured and Finish returns an empty
		// list.
		return;
	}
	// The descriptor outlives the stream: closing it at the end removes the file.
	CaptureFile = dup(fileno(File));
	std::fclose(File);
	std::fflush(stdout);
	std::fflush(stderr);
	SavedOut = dup(STDOUT_FILENO);
	SavedErr = dup(STDERR_FILENO);
	dup2(CaptureFile, STDOUT_FILENO);
	dup2(CaptureFile, STDERR_FILENO);
	InstallCrashHandlers();
	CrashErrorOutput = SavedErr;
	CrashCaptureFile = CaptureFile;
}

FHostOutputCapture::~FHostOutputCapture()
{
	Restore();
}

TArray<FString> FHostOutputCapture::Finish()
{
	if (CaptureFile < 0)
	{
		return {};
	}
	std::fflush(stdout);
	std::fflush(stderr);
	const std::string Text = ReadAll(CaptureFile);
	Restore();
	TArray<FString> Lines;
	FString(UTF8_TO_TCHAR(Text.c_str())).ParseIntoArrayLines(Lines, false);
	while (!Lines.IsEmpty() && Lines.Last().IsEmpty())
	{
		Lines.Pop();
	}
	return Lines;
}

void FHostOutputCapture::Restore()
{
	if (CaptureFile < 0)
	{
		return;
	}
	// Cleared before the descriptors are closed, so a later crash cannot use closed or reused
	// numbers.
	CrashCaptureFile = -1;
	CrashErrorOutput = -1;
	std::fflush(stdout);
	std::fflush(stderr);
	dup2(SavedOut, STDOUT_FILENO);
	dup2(SavedErr, STDERR_FILENO);
	close(SavedOut);
	close(SavedErr);
	close(CaptureFile);
	CaptureFile = -1;
}
