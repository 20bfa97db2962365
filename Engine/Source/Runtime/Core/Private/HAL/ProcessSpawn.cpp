/*
 * Starts a resolved command with posix_spawn and wraps its pid in an FProcState. FSpawnSetup owns
 * the two spawn structures and translates the options into actions and attributes that take effect
 * in the child, before the program begins. Each spawn first reaps released children that have
 * ended, so the orphan list is cleared as new processes start.
 */
#include "ProcessSpawn.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <vector>

extern char** environ;

namespace UE::Process::Private
{
	namespace
	{
		// Signals this process may ignore (SIGPIPE for pipe writes) but a started program expects at their defaults.
		const int SignalsToReset[] = {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD};

		class FSpawnSetup
		{
		public:
			FSpawnSetup()
			{
				posix_spawn_file_actions_init(&Actions);
				posix_spawnattr_init(&Attributes);
			}
			~FSpawnSetup()
			{
				posix_spawn_file_actions_destroy(&Actions);
				posix_spawnattr_destroy(&Attributes);
			}

			void Configure(const FSpawnOptions& Options)
			{
				if (Options.StdIn >= 0)
				{
					posix_spawn_file_actions_adddup2(&Actions, Options.StdIn, STDIN_FILENO);
				}
				else
				{
					// With no input given, the child reads end of file at once instead of
					// competing for this process's own input.
					posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
				}
				if (Options.StdOut >= 0)
				{
					// The duplicate does not inherit close-on-exec, so it survives into the
					// program while the original pipe descriptor is closed.
					posix_spawn_file_actions_adddup2(&Actions, Options.StdOut, STDOUT_FILENO);
				}
				if (Options.StdErr >= 0)
				{
					posix_spawn_file_actions_adddup2(&Actions, Options.StdErr, STDERR_FILENO);
				}
				if (!Options.WorkingDirectory.empty())
				{
					// Changes the folder in the child only; this process and its other threads
					// keep theirs.
					posix_spawn_file_actions_addchdir_np(&Actions, Options.WorkingDirectory.c_str());
				}

				// An attribute set below is ignored unless its flag is present here.
				short Flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
				sigset_t NoSignals;
				sigemptyset(&NoSignals);
				// A signal mask is inherited, so signals blocked in the calling thread would
				// otherwise stay blocked in the program.
				posix_spawnattr_setsigmask(&Attributes, &NoSignals);
				sigset_t DefaultSignals;
				sigemptyset(&DefaultSignals);
				for (const int Signal : SignalsToReset)
				{
					sigaddset(&DefaultSignals, Signal);
				}
				// Ignored signals stay ignored in a new program, unlike handlers, which are
				// dropped; hence the explicit reset.
				posix_spawnattr_setsigdefault(&Attributes, &DefaultSignals);
				if (Options.bOwnProcessGroup)
				{
					Flags |= POSIX_SPAWN_SETPGROUP;
					// Zero makes the child the leader of a new group with its own pid as number,
					// so terminal signals sent to this process's group do not reach it.
					posix_spawnattr_setpgroup(&Attributes, 0);
				}
				posix_spawnattr_setflags(&Attributes, Flags);
			}

			posix_spawn_file_actions_t Actions;
			posix_spawnattr_t Attributes;
		};

		// Raising the priority needs privileges; a refusal leaves the normal priority, as a best effort should.
		void ApplyPriority(pid_t Pid, int32 PriorityModifier)
		{
			if (PriorityModifier != 0)
			{
				// Niceness runs the other way: a modifier of 2 gives -10 and one of -2 gives 10.
				// The clamp stops larger modifiers, so -4 would give 19 and not 20.
				const int32 Niceness = std::clamp(-5 * PriorityModifier, -10, 19);
				setpriority(PRIO_PROCESS, Pid, Niceness);
			}
		}
	}

	std::shared_ptr<FProcState> SpawnProcess(const FProgramCommand& Command, const FSpawnOptions& Options)
	{
		ReapEndedOrphans();

		FSpawnSetup Setup;
		Setup.Configure(Options);
		std::vector<char*> Argv;
		// The array borrows its pointers from Command.Argv, which must stay unchanged until
		// posix_spawn returns. The extra place is for the null that ends the list.
		Argv.reserve(Command.Argv.size() + 1);
		for (const std::string& Argument : Command.Argv)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);

		pid_t Pid = 0;
		// Returns the error number itself instead of setting errno. It does not search PATH, so
		// Program must already be a usable path.
		const int Error =
			posix_spawn(&Pid, Command.Program.c_str(), &Setup.Actions, &Setup.Attributes, Argv.data(), environ);
		if (Error != 0)
		{
			UE_LOG(LogCore, Warning, TEXT("Cannot start \"%hs\": %hs"), Command.Program.c_str(), strerror(Error));
			return nullptr;
		}
		ApplyPriority(Pid, Options.PriorityModifier);
		return std::make_shared<FProcState>(Pid);
	}
}
