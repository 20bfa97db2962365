// A child process for process tests. Runs its commands in order:
//   --args A B ...   prints each remaining argument on a line of its own, between "[" and "]"
//   --stdin          copies standard input to standard output until it ends
//   --stderr TEXT    writes TEXT and a line end to standard error
//   --cwd            prints the working folder
//   --env NAME       prints the variable's value (an empty line when unset)
//   --spawn-sleeper  starts a copy of itself that sleeps a minute, prints its process id
//   --sleep SECONDS  sleeps
//   --exit CODE      ends with CODE (the default is 0)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <spawn.h>
#include <string>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
	int SpawnSleeper(const char* Self)
	{
		char SleepOption[] = "--sleep";
		char Seconds[] = "60";
		char* Argv[] = {const_cast<char*>(Self), SleepOption, Seconds, nullptr};
		pid_t Pid = 0;
		if (posix_spawn(&Pid, "/proc/self/exe", nullptr, nullptr, Argv, environ) != 0)
		{
			return 1;
		}
		std::cout << Pid << std::endl;
		return 0;
	}
}

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
	{
		const std::string Command = argv[i];
		const bool bHasValue = i + 1 < argc;
		if (Command == "--args")
		{
			while (++i < argc)
			{
				std::cout << '[' << argv[i] << ']' << '\n';
			}
		}
		else if (Command == "--stdin")
		{
			std::cout << std::cin.rdbuf();
		}
		else if (Command == "--stderr" && bHasValue)
		{
			std::cerr << argv[++i] << std::endl;
		}
		else if (Command == "--cwd")
		{
			char Buffer[4096];
			std::cout << (getcwd(Buffer, sizeof(Buffer)) ? Buffer : "") << '\n';
		}
		else if (Command == "--env" && bHasValue)
		{
			const char* Value = std::getenv(argv[++i]);
			std::cout << (Value ? Value : "") << '\n';
		}
		else if (Command == "--spawn-sleeper")
		{
			if (SpawnSleeper(argv[0]) != 0)
			{
				return 1;
			}
		}
		else if (Command == "--sleep" && bHasValue)
		{
			std::cout.flush();
			std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[++i])));
		}
		else if (Command == "--exit" && bHasValue)
		{
			std::cout.flush();
			return std::atoi(argv[++i]);
		}
		else
		{
			std::cerr << "FixtureEcho: unknown command " << Command << std::endl;
			return 2;
		}
	}
	return 0;
}
