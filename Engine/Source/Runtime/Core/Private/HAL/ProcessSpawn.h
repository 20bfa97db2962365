#pragma once

#include "CoreTypes.h"
#include "ProcState.h"
#include "ProgramLookup.h"

#include <memory>
#include <string>

namespace UE::Process::Private
{
	struct FSpawnOptions
	{
		/** Descriptors of this process that become the child's standard streams; -1: input from /dev/null, output inherited. */
		int StdIn = -1;
		int StdOut = -1;
		int StdErr = -1;
		/** Empty: the current folder. */
		std::string WorkingDirectory;
		bool bOwnProcessGroup = false;
		/** The engine's priority modifier: -2 (idle) to 2 (high). */
		int32 PriorityModifier = 0;
	};

	/** Starts the command without a shell. Logs why and returns null when it cannot be started. */
	std::shared_ptr<FProcState> SpawnProcess(const FProgramCommand& Command, const FSpawnOptions& Options);
}
