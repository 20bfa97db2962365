/*
 * Starts, watches and ends child processes, and lets a thread sleep. CreateProc and ExecProcess
 * both go through Start, which resolves the command and spawns it; CreateProc returns a handle at
 * once, while ExecProcess collects the outputs and waits for the end. The handle functions learn
 * whether a child has ended through FProcState::Reap, which also stores the exit code, so Reap has
 * to succeed before the code is read.
 */
#include "HAL/PlatformProcess.h"
#include "Containers/StringConversion.h"
#include "HAL/RecordedProcessStarts.h"
#include "HAL/StandInClock.h"
#include "PlatformPipe.h"
#include "ProcState.h"
#include "ProcessSpawn.h"
#include "ProcessTree.h"
#include "ProgramLookup.h"
#include "ThreadSafeRecord.h"
#include "Containers/StringConv.h"
#include "CoreGlobals.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace UE::Process::Private;

namespace
{
	// Filled by CreateProc and read through FRecordedProcessStarts::Get; ExecProcess adds nothing
	// to it.
	UE::Platform::Private::TThreadSafeRecord<FRecordedProcessStart> ProcessStarts;

	std::string ToWorkingDirectory(const TCHAR* OptionalWorkingDirectory)
	{
		if (!OptionalWorkingDirectory)
		{
			// An empty string makes SpawnProcess leave the child in the current folder.
			return std::string();
		}
		FString Directory(OptionalWorkingDirectory);
		Directory.ReplaceCharInline(TEXT('\\'), TEXT('/'));
		return TCHAR_TO_UTF8(*Directory);
	}

	// Null when the program cannot be found or spawned. Options is taken by value, so the folder
	// set here does not reach the caller's copy.
	std::shared_ptr<FProcState> Start(const TCHAR* URL, const TCHAR* Parms, FSpawnOptions Options,
		const TCHAR* OptionalWorkingDirectory)
	{
		const std::optional<FProgramCommand> Command =
			ResolveProgramCommand(URL ? URL : TEXT(""), Parms ? Parms : TEXT(""));
		if (!Command)
		{
			return nullptr;
		}
		Options.WorkingDirectory = ToWorkingDirectory(OptionalWorkingDirectory);
		return SpawnProcess(*Command, Options);
	}

	// The output end of a pipe for a child; the read end stays here, non-blocking.
	struct FOutputPipe
	{
		FOutputPipe()
		{
			if (pipe2(Fds, O_CLOEXEC) == 0)
			{
				// ReadAvailable reads until the pipe is empty, so a blocking read end would stall
				// CollectOutputs on one output while the other fills up.
				fcntl(Fds[0], F_SETFL, fcntl(Fds[0], F_GETFL) | O_NONBLOCK);
			}
		}
		~FOutputPipe()
		{
			CloseWriteEnd();
			if (Fds[0] >= 0)
			{
				close(Fds[0]);
			}
		}
		bool IsValid() const { return Fds[0] >= 0; }
		void CloseWriteEnd()
		{
			if (Fds[1] >= 0)
			{
				close(Fds[1]);
				// Marks the end as closed, so that the destructor does not close a number that may
				// by then belong to another descriptor.
				Fds[1] = -1;
			}
		}

		int Fds[2] = {-1, -1};
		std::string Bytes;
		bool bOpen = true;
	};

	// Reads both outputs until they end, or until the process has ended and what it wrote is drained (a grandchild
	// that inherited the outputs must not hold the caller).
	void CollectOutputs(FProcState& Process, FOutputPipe& StdOut, FOutputPipe& StdErr)
	{
		constexpr int PollMilliseconds = 50;
		while (StdOut.bOpen || StdErr.bOpen)
		{
			pollfd Fds[2] = {{StdOut.Fds[0], POLLIN, 0}, {StdErr.Fds[0], POLLIN, 0}};
			// poll skips negative descriptors, so an output that has ended no longer wakes the
			// loop.
			Fds[0].fd = StdOut.bOpen ? StdOut.Fds[0] : -1;
			Fds[1].fd = StdErr.bOpen ? StdErr.Fds[0] : -1;
			// Has to come before the read. Once the process is known to have ended, all it wrote
			// is already in the pipes and one more pass drains them; checked after the read,
			// output written in between could be lost.
			const bool bEnded = Process.Reap(false);
			// The timeout bounds how late the end of the process is noticed when a grandchild
			// keeps the outputs open and silent.
			poll(Fds, 2, bEnded ? 0 : PollMilliseconds);
			for (FOutputPipe* Pipe : {&StdOut, &StdErr})
			{
				if (Pipe->bOpen)
				{
					Pipe->bOpen = ReadAvailable(Pipe->Fds[0], Pipe->Bytes) == EPipeState::Open && !bEnded;
				}
			}
		}
	}
}

TArray<FRecordedProcessStart> FRecordedProcessStarts::Get()
{
	return ProcessStarts.Get();
}

FProcHandle FGenericPlatformProcess::CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached,
	bool bLaunchHidden, bool bLaunchReallyHidden, uint32* OutProcessID, int32 PriorityModifier,
	const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild, void* PipeReadChild, void* PipeStdErrChild)
{
	// Recorded before the start is tried, so failed starts are listed as well.
	ProcessStarts.Add({URL, Parms});
	FSpawnOptions Options;
	// The parameter names describe the child's view: it reads its input from PipeReadChild and
	// writes to PipeWriteChild. A missing pipe gives -1, which means /dev/null for input and the
	// inherited stream for output.
	Options.StdIn = GetPipeDescriptor(PipeReadChild);
	Options.StdOut = GetPipeDescriptor(PipeWriteChild);
	// Without a pipe of its own, standard error joins standard output.
	Options.StdErr = PipeStdErrChild ? GetPipeDescriptor(PipeStdErrChild) : Options.StdOut;
	Options.bOwnProcessGroup = bLaunchDetached;
	Options.PriorityModifier = PriorityModifier;
	std::shared_ptr<FProcState> State = Start(URL, Parms, Options, OptionalWorkingDirectory);
	if (OutProcessID)
	{
		*OutProcessID = State ? static_cast<uint32>(State->Pid) : 0;
	}
	return FProcHandle(MoveTemp(State));
}

bool FGenericPlatformProcess::IsProcRunning(FProcHandle& ProcessHandle)
{
	return ProcessHandle.IsValid() && !ProcessHandle.Get()->Reap(false);
}

void FGenericPlatformProcess::WaitForProc(FProcHandle& ProcessHandle)
{
	if (ProcessHandle.IsValid())
	{
		ProcessHandle.Get()->Reap(true);
	}
}

bool FGenericPlatformProcess::GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode)
{
	// False while the child is still running, in which case ReturnCode is left untouched.
	if (!ProcHandle.IsValid() || !ProcHandle.Get()->Reap(false))
	{
		return false;
	}
	if (ReturnCode)
	{
		*ReturnCode = ProcHandle.Get()->GetExitCode();
	}
	return true;
}

void FGenericPlatformProcess::TerminateProc(FProcHandle& ProcessHandle, bool KillTree)
{
	// A reaped child's pid may be reused by an unrelated process, so nothing is killed once Reap
	// reports the end.
	if (!ProcessHandle.IsValid() || ProcessHandle.Get()->Reap(false))
	{
		return;
	}
	const pid_t Pid = ProcessHandle.Get()->Pid;
	// The tree is listed before anything is killed: orphaned grandchildren would no longer name their parent.
	const std::vector<pid_t> Descendants = KillTree ? FindDescendants(Pid) : std::vector<pid_t>();
	kill(Pid, SIGKILL);
	for (const pid_t Descendant : Descendants)
	{
		kill(Descendant, SIGKILL);
	}
	// Waits for the kill to take effect, so that the handle reports an ended process on return. A
	// child ended by this signal has the exit code 128 + 9 = 137.
	ProcessHandle.Get()->Reap(true);
}

void FGenericPlatformProcess::CloseProc(FProcHandle& ProcessHandle)
{
	// Kills nothing. When the last share of the state goes, its destructor queues a child that is
	// still running for later reaping.
	ProcessHandle.Reset();
}

bool FGenericPlatformProcess::ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode,
	FString* OutStdOut, FString* OutStdErr, const TCHAR* OptionalWorkingDirectory, bool bShouldEndWithParentProcess)
{
	// Set first, so that every early return leaves -1 behind.
	if (OutReturnCode)
	{
		*OutReturnCode = -1;
	}
	FOutputPipe StdOut;
	FOutputPipe StdErr;
	if (!StdOut.IsValid() || !StdErr.IsValid())
	{
		return false;
	}
	FSpawnOptions Options;
	Options.StdOut = StdOut.Fds[1];
	Options.StdErr = StdErr.Fds[1];
	const std::shared_ptr<FProcState> Process = Start(URL, Params, Options, OptionalWorkingDirectory);
	// The child has its own copies by now. While this process held the write ends open, its reads
	// would not see end of file.
	StdOut.CloseWriteEnd();
	StdErr.CloseWriteEnd();
	if (!Process)
	{
		return false;
	}
	CollectOutputs(*Process, StdOut, StdErr);
	// A process may close its outputs long before it exits, so the end of both pipes does not
	// prove that it has ended.
	Process->Reap(true);
	if (OutReturnCode)
	{
		*OutReturnCode = Process->GetExitCode();
	}
	if (OutStdOut)
	{
		*OutStdOut = UE::String::Utf8ToString(StdOut.Bytes.data(), static_cast<int32>(StdOut.Bytes.size()));
	}
	if (OutStdErr)
	{
		*OutStdErr = UE::String::Utf8ToString(StdErr.Bytes.data(), static_cast<int32>(StdErr.Bytes.size()));
	}
	return true;
}

void FGenericPlatformProcess::Sleep(float Seconds)
{
	SleepNoStats(Seconds);
}

void FGenericPlatformProcess::SleepNoStats(float Seconds)
{
	// Also keeps negative times away from FStandInClock::Advance, which rejects them.
	if (Seconds <= 0.0f)
	{
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
	// The time slept passes on a manual clock too, so that a wait bounded by FPlatformTime ends in tests as well.
	if (IsInGameThread() && FStandInClock::IsManual())
	{
		FStandInClock::Advance(Seconds);
	}
}

uint32 FGenericPlatformProcess::GetCurrentProcessId()
{
	return static_cast<uint32>(getpid());
}
