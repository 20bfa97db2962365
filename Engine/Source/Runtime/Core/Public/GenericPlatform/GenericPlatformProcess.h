#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <memory>

namespace UE::Process::Private
{
	struct FProcState;
}

/** A started process. Copies refer to the same process; the process is reaped when the last copy is gone. */
class CORE_API FProcHandle
{
public:
	FProcHandle() = default;
	explicit FProcHandle(std::shared_ptr<UE::Process::Private::FProcState> InState) : State(MoveTemp(InState)) {}

	bool IsValid() const { return State != nullptr; }
	void Reset() { State.reset(); }
	UE::Process::Private::FProcState* Get() const { return State.get(); }

private:
	std::shared_ptr<UE::Process::Private::FProcState> State;
};

namespace ELaunchVerb
{
	enum Type
	{
		Open,
		Edit,
	};
}

/**
 * Processes of the host system. Programs are named the Windows way ("cmd.exe", "Tools\\UnrealPak.exe", "RunUAT.bat")
 * and their parameters are one Windows command line, split into arguments by the rules of a Windows program's runtime.
 * A name with a folder part ("\\" counts as "/") is taken from that folder, a bare name from PATH; each is tried as
 * given, then without its ".exe", ".bat" or ".cmd". A batch file runs as "cmd.exe /c <file> <arguments>" with the
 * "cmd.exe" on PATH, as on Windows. No shell is involved.
 * Opening URLs, files and folders in the desktop's applications is recorded (HAL/RecordedLaunches.h), never performed.
 */
struct CORE_API FGenericPlatformProcess
{
	/**
	 * Starts URL with the parameters Parms. PipeWriteChild receives the child's standard output (and its standard error
	 * unless PipeStdErrChild is given); PipeReadChild becomes its standard input (else it reads nothing). A detached
	 * process gets a process group of its own. Returns an invalid handle when the program cannot be found or started.
	 */
	static FProcHandle CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden,
		bool bLaunchReallyHidden, uint32* OutProcessID, int32 PriorityModifier, const TCHAR* OptionalWorkingDirectory,
		void* PipeWriteChild, void* PipeReadChild = nullptr, void* PipeStdErrChild = nullptr);

	static bool IsProcRunning(FProcHandle& ProcessHandle);
	/** Waits until the process has ended. */
	static void WaitForProc(FProcHandle& ProcessHandle);
	/** False while the process runs or when the handle is invalid. A process ended by signal N reports 128 + N. */
	static bool GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode);
	/** Ends the process at once (with every process it started when KillTree is set) and waits until it is gone. */
	static void TerminateProc(FProcHandle& ProcessHandle, bool KillTree = false);
	/** Releases the handle; a process still running goes on and is reaped when it ends. */
	static void CloseProc(FProcHandle& ProcessHandle);

	/**
	 * Runs URL, waits until it has ended and collects its exit code (-1 when it could not be started), standard output
	 * and standard error. Returns false when it could not be started.
	 */
	static bool ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut,
		FString* OutStdErr, const TCHAR* OptionalWorkingDirectory = nullptr, bool bShouldEndWithParentProcess = false);

	/**
	 * Creates a pipe. By default the read end is for this process and the write end is handed to a child as its
	 * output; with bWritePipeLocal the write end is for this process and the read end becomes a child's input.
	 */
	static bool CreatePipe(void*& ReadPipe, void*& WritePipe, bool bWritePipeLocal = false);
	static void ClosePipe(void* ReadPipe, void* WritePipe);
	/** What the pipe holds now, decoded from UTF-8; does not wait. */
	static FString ReadPipe(void* ReadPipe);
	/** Replaces Output by the bytes the pipe holds now (empty when none); does not wait. True when anything was read. */
	static bool ReadPipeToArray(void* ReadPipe, TArray<uint8>& Output);
	/** Writes Message in UTF-8 followed by a line end. */
	static bool WritePipe(void* WritePipe, const FString& Message, FString* OutWritten = nullptr);
	static bool WritePipe(void* WritePipe, const uint8* Data, const int32 DataLength, int32* OutDataLength = nullptr);

	/** On the game thread, the time slept also passes on the stand-in's manual clock (HAL/StandInClock.h). */
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);

	static uint32 GetCurrentProcessId();

	static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
	static bool LaunchFileInDefaultExternalApplication(const TCHAR* FileName, const TCHAR* Parms = nullptr,
		ELaunchVerb::Type Verb = ELaunchVerb::Open, bool bPromptToOpenOnFailure = true);
	static void ExploreFolder(const TCHAR* FilePath);

	/** Per-user folders, each ending with "/": documents, local application data, temporary files, configuration. */
	static const TCHAR* UserDir();
	static const TCHAR* UserSettingsDir();
	static const TCHAR* UserTempDir();
	static const TCHAR* ApplicationSettingsDir();
};
