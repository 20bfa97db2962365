#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <optional>
#include <string>
#include <vector>

namespace UE::Process::Private
{
	/** What to execute for a program named the Windows way: the file and its full argument vector (argv[0] included). */
	struct FProgramCommand
	{
		std::string Program;
		std::vector<std::string> Argv;
	};

	/**
	 * Finds the program a Windows caller means by Url and builds its argument vector from the Windows command line
	 * Parms. "\" counts as "/"; a name with a folder part is taken relative to the current folder, a bare name is
	 * searched on PATH. Each place is tried with the name as given, then without its ".exe", ".bat" or ".cmd" suffix.
	 * A ".bat" or ".cmd" file is run by the "cmd.exe" found on PATH as "cmd.exe /c <file> <arguments>", as on Windows.
	 * Logs why and returns nothing when the program cannot be found.
	 */
	CORE_API std::optional<FProgramCommand> ResolveProgramCommand(const FString& Url, const FString& Parms);
}
