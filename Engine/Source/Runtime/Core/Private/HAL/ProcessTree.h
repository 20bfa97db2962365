#pragma once

#include <sys/types.h>
#include <vector>

namespace UE::Process::Private
{
	/** The processes started by Pid and, recursively, by them, as the process table lists them now. */
	std::vector<pid_t> FindDescendants(pid_t Pid);
}
