/*
 * Launches the host with posix_spawn, drains its two output pipes under a deadline and turns its
 * end into an FHostRun. RunHost polls both pipes together, so a host that fills one while the
 * other is quiet cannot block, and reaps the child once both are closed or it has been killed.
 * FFixtureProject prepares the input on disk: AddPlugin writes a descriptor at once but only
 * collects the project's entry, which Write later puts into the project file that
 * ProjectArgument's folder holds.
 */
#include "HostProcess.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace EditorHostTest
{
	namespace
	{
		std::string JoinLines(const std::vector<std::string>& Lines)
		{
			std::string Joined;
			for (size_t Index = 0; Index < Lines.size(); ++Index)
			{
				Joined += (Index ? ",\n\t\t" : "") + Lines[Index];
			}
			return Joined;
		}

		// Does a single read of at most 4096 bytes, so the poll loop can alternate between the
		// pipes. End of file or a read error closes Fd and sets it to -1, which is how RunHost
		// learns that this stream is finished.
		void ReadAvailable(int& Fd, std::string& Into)
		{
			char Buffer[4096];
			const ssize_t Count = read(Fd, Buffer, sizeof(Buffer));
			if (Count > 0)
			{
				Into.append(Buffer, static_cast<size_t>(Count));
				return;
			}
			close(Fd);
			Fd = -1;
		}
	}

	std::vector<std::string> FHostRun::OutputLines() const
	{
		std::vector<std::string> Lines;
		std::istringstream Stream(Output);
		for (std::string Line; std::getline(Stream, Line);)
		{
			Lines.push_back(Line);
		}
		return Lines;
	}

	FHostRun RunHost(const std::vector<std::string>& Arguments, int TimeoutSeconds)
	{
		FHostRun Run;
		int OutPipe[2];
		int ErrPipe[2];
		// Close-on-exec keeps the original pipe ends out of the host; the dup2 copies made for its
		// stdout and stderr do not carry the flag and survive.
		if (pipe2(OutPipe, O_CLOEXEC) != 0 || pipe2(ErrPipe, O_CLOEXEC) != 0)
		{
			return Run;
		}

		std::vector<std::string> Argv{EDITORHOST_PROGRAM};
		Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
		// These pointers refer into the strings of Argv, so Argv must not change or go away before
		// posix_spawn returns. The list has to end with a null pointer.
		std::vector<char*> ArgvPointers;
		for (std::string& Argument : Argv)
		{
			ArgvPointers.push_back(Argument.data());
		}
		ArgvPointers.push_back(nullptr);

		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, OutPipe[1], STDOUT_FILENO);
		posix_spawn_file_actions_adddup2(&Actions, ErrPipe[1], STDERR_FILENO);
		pid_t Pid = 0;
		const int SpawnError = posix_spawn(&Pid, Argv[0].c_str(), &Actions, nullptr, ArgvPointers.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		// The parent must drop its write ends, or the reads below would never reach end of file
		// after the host exits.
		close(OutPipe[1]);
		close(ErrPipe[1]);
		if (SpawnError != 0)
		{
			close(OutPipe[0]);
			close(ErrPipe[0]);
			return Run;
		}

		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
		int OutFd = OutPipe[0];
		int ErrFd = ErrPipe[0];
		while (OutFd >= 0 || ErrFd >= 0)
		{
			const auto Left =
				std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now())
					.count();
			if (Left <= 0)
			{
				Run.bTimedOut = true;
				kill(Pid, SIGKILL);
				break;
			}
			// poll ignores an entry whose descriptor is negative, so a finished stream can stay in
			// the array.
			pollfd Fds[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
			if (poll(Fds, 2, static_cast<int>(Left)) < 0)
			{
				continue;
			}
			// Tests for any event, not just POLLIN: a closed pipe may report only POLLHUP, and the
			// read is what notices the end.
			if (OutFd >= 0 && Fds[0].revents)
			{
				ReadAvailable(OutFd, Run.Output);
			}
			if (ErrFd >= 0 && Fds[1].revents)
			{
				ReadAvailable(ErrFd, Run.Errors);
			}
		}
		for (int Fd : {OutFd, ErrFd})
		{
			if (Fd >= 0)
			{
				close(Fd);
			}
		}

		int Status = 0;
		waitpid(Pid, &Status, 0);
		// Follows the shell's convention for a death by signal: a host killed at the deadline by
		// SIGKILL (9) yields 137.
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
		return Run;
	}

	FFixtureProject::FFixtureProject(const std::filesystem::path& InDir) : Dir(InDir)
	{
	}

	void FFixtureProject::AddPlugin(const std::string& Name, const std::vector<std::string>& Modules,
		const std::string& EnabledByProject, const std::string& ExtraFields)
	{
		const std::filesystem::path PluginDir = Dir / "Plugins" / Name;
		std::filesystem::create_directories(PluginDir);
		// ExtraFields is pasted in verbatim before "Modules", so non-empty text must bring its own
		// trailing comma and line break.
		WriteFile(PluginDir / (Name + ".uplugin"),
			"{\n\t\"FileVersion\": 3,\n\t\"VersionName\": \"1.0\",\n" + ExtraFields + "\t\"Modules\": [\n\t\t"
				+ JoinLines(Modules) + "\n\t]\n}\n");
		if (!EnabledByProject.empty())
		{
			PluginEntries.push_back("{\"Name\": \"" + Name + "\", \"Enabled\": " + EnabledByProject + "}");
		}
	}

	void FFixtureProject::Write() const
	{
		WriteFile(Dir / "Fixture.uproject",
			"{\n\t\"FileVersion\": 3,\n\t\"Plugins\": [\n\t\t" + JoinLines(PluginEntries) + "\n\t]\n}\n");
	}

	std::string FFixtureProject::ProjectArgument() const
	{
		return "-project=" + Dir.string();
	}

	void WriteFile(const std::filesystem::path& Path, const std::string& Text)
	{
		std::ofstream File(Path, std::ios::binary);
		File << Text;
	}
}
