#include "ProcState.h"

#include <cerrno>
#include <sys/wait.h>
#include <vector>

namespace UE::Process::Private
{
	namespace
	{
		std::mutex OrphanMutex;
		std::vector<pid_t> Orphans;

		int32 ToExitCode(int Status)
		{
			if (WIFEXITED(Status))
			{
				return WEXITSTATUS(Status);
			}
			if (WIFSIGNALED(Status))
			{
				return 128 + WTERMSIG(Status);
			}
			return -1;
		}

		// Waits without collecting the status, so that pollers on other threads are not blocked meanwhile.
		void WaitUntilEnded(pid_t Pid)
		{
			siginfo_t Info;
			while (waitid(P_PID, Pid, &Info, WEXITED | WNOWAIT) != 0 && errno == EINTR)
			{
			}
		}
	}

	FProcState::~FProcState()
	{
		if (Reap(false))
		{
			return;
		}
		std::lock_guard<std::mutex> Lock(OrphanMutex);
		Orphans.push_back(Pid);
	}

	bool FProcState::Reap(bool bWait)
	{
		if (bWait)
		{
			WaitUntilEnded(Pid);
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		if (ExitCode)
		{
			return true;
		}
		int Status = 0;
		pid_t Result;
		do
		{
			Result = waitpid(Pid, &Status, WNOHANG);
		} while (Result < 0 && errno == EINTR);
		if (Result == Pid)
		{
			ExitCode = ToExitCode(Status);
		}
		else if (Result < 0)
		{
			// Someone else collected it: it has ended, with a code nobody can read any more.
			ExitCode = -1;
		}
		return ExitCode.has_value();
	}

	int32 FProcState::GetExitCode()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return ExitCode.value_or(-1);
	}

	void ReapEndedOrphans()
	{
		std::lock_guard<std::mutex> Lock(OrphanMutex);
		std::erase_if(Orphans, [](pid_t Pid)
		{
			int Status = 0;
			return waitpid(Pid, &Status, WNOHANG) != 0;
		});
	}
}
