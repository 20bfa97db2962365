// "curl.exe" for tests: a program that starts curl by its Windows name finds this one first on PATH. It reads its
// whole standard input, then, by the environment:
//   FIXTURE_CURL_RECORD=FILE  appends one JSON line {"args": [...], "stdin": "..."} to FILE
//   FIXTURE_CURL_MODE=hang     never ends (until it is killed)
//   FIXTURE_CURL_MODE=nocookie ends at once without writing anything (a server that sets no cookie)
//   otherwise                  runs the machine's curl (the first "curl" on PATH) with the same arguments, the
//                              Windows null device "NUL" standing for /dev/null, and the same standard input, so the
//                              cookie jar is the one curl really writes
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace
{
	std::string GetEnv(const char* Name)
	{
		const char* Value = std::getenv(Name);
		return Value ? Value : "";
	}

	void Record(const std::string& File, const std::vector<std::string>& Args, const std::string& Input)
	{
		std::ofstream Out(File, std::ios::app | std::ios::binary);
		Out << nlohmann::json{{"args", Args}, {"stdin", Input}}.dump(-1, ' ', false,
			nlohmann::json::error_handler_t::replace)
			<< '\n';
	}

	int RunCurl(std::vector<std::string> Args, const std::string& Input)
	{
		for (std::string& Arg : Args)
		{
			if (Arg == "NUL")
			{
				Arg = "/dev/null";
			}
		}
		std::vector<char*> Argv{const_cast<char*>("curl")};
		for (std::string& Arg : Args)
		{
			Argv.push_back(Arg.data());
		}
		Argv.push_back(nullptr);

		int Pipe[2];
		if (pipe(Pipe) != 0)
		{
			return 127;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[0], STDIN_FILENO);
		posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
		pid_t Child = 0;
		const int Error = posix_spawnp(&Child, "curl", &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[0]);
		if (Error != 0)
		{
			close(Pipe[1]);
			std::cerr << "curl.exe fixture: no curl on PATH" << std::endl;
			return 127;
		}
		for (size_t Written = 0; Written < Input.size();)
		{
			const ssize_t Count = write(Pipe[1], Input.data() + Written, Input.size() - Written);
			if (Count <= 0)
			{
				break;
			}
			Written += static_cast<size_t>(Count);
		}
		close(Pipe[1]);
		int Status = 0;
		waitpid(Child, &Status, 0);
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
	}
}

int main(int argc, char** argv)
{
	const std::vector<std::string> Args(argv + 1, argv + argc);
	const std::string Input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
	const std::string RecordFile = GetEnv("FIXTURE_CURL_RECORD");
	if (!RecordFile.empty())
	{
		Record(RecordFile, Args, Input);
	}
	const std::string Mode = GetEnv("FIXTURE_CURL_MODE");
	if (Mode == "hang")
	{
		for (;;)
		{
			std::this_thread::sleep_for(std::chrono::hours(1));
		}
	}
	if (Mode == "nocookie")
	{
		return 0;
	}
	return RunCurl(Args, Input);
}
