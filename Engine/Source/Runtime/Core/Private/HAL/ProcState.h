#pragma once

#include "CoreTypes.h"

#include <mutex>
#include <optional>
#include <sys/types.h>

namespace UE::Process::Private
{
	/** A child process of ours, shared by the copies of its FProcHandle. */
	struct FProcState
	{
		explicit FProcState(pid_t InPid) : Pid(InPid) {}
		/** A child still running is reaped later, when it has ended (see ReapEndedOrphans). */
		~FProcState();

		FProcState(const FProcState&) = delete;
		FProcState& operator=(const FProcState&) = delete;

		/** Collects the exit status if the process has ended, waiting for the end when bWait. True once it has ended. */
		bool Reap(bool bWait);
		/** The exit code once Reap has returned true: the status, or 128 + N for a process ended by signal N. */
		int32 GetExitCode();

		const pid_t Pid;

	private:
		std::mutex Mutex;
		std::optional<int32> ExitCode;
	};

	/** Reaps the released children that have ended since the last call, so that none stays a zombie for long. */
	void ReapEndedOrphans();
}
