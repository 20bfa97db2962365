// Stands in for the engine's automation tool (Build/BatchFiles/RunUAT.bat of a fake engine folder). It reads the
// project from "-project=<file>" and plays "RunUAT.scenario" beside itself, one step per line:
//   args FILE          writes its arguments into FILE, one per line
//   runs FILE          adds a line to FILE: its arguments, separated by spaces (each run keeps its own line)
//   log TEXT           prints TEXT and a line end (flushed, so that a reader sees it at once)
//   part TEXT          prints TEXT without a line end
//   waitfor FILE       waits until FILE exists (at most a minute; then it ends with 97)
//   cook PATH          creates PATH below the project's cooked folder Saved/Cooked/Windows/<project name>/
//   folder PATH        creates the folder PATH below the project's cooked folder
//   write PATH TEXT    writes TEXT ("\n" for a line end) into PATH below the project folder
//   delete PATH        deletes PATH below the project folder (its own log too: the quick exit of a broken tool)
//   exit CODE          ends with CODE (the default is 0)
#include "../Common/FixtureScenario.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace
{
	std::filesystem::path FindProjectFile(int argc, char** argv)
	{
		const std::string Option = "-project=";
		for (int i = 1; i < argc; ++i)
		{
			const std::string Argument = argv[i];
			if (Argument.rfind(Option, 0) == 0)
			{
				return Argument.substr(Option.size());
			}
		}
		return {};
	}

}

int main(int argc, char** argv)
{
	const std::filesystem::path ProjectFile = FindProjectFile(argc, argv);
	const std::filesystem::path ProjectDir = ProjectFile.parent_path();
	const std::filesystem::path CookedRoot = ProjectDir / "Saved" / "Cooked" / "Windows" / ProjectFile.stem();
	for (const auto& [Step, Rest] : FixtureScenario::Read(argv[0], "RunUAT"))
	{
		if (Step == "args")
		{
			FixtureScenario::WriteArguments(Rest, argc, argv);
		}
		else if (Step == "runs")
		{
			FixtureScenario::AppendArguments(Rest, argc, argv);
		}
		else if (Step == "log")
		{
			std::cout << Rest << std::endl;
		}
		else if (Step == "part")
		{
			std::cout << Rest << std::flush;
		}
		else if (Step == "waitfor" && !FixtureScenario::WaitFor(Rest))
		{
			std::cerr << "FakeRunUAT: nobody created " << Rest << std::endl;
			return 97;
		}
		else if (Step == "cook")
		{
			FixtureScenario::WriteFile(CookedRoot / Rest, "cooked " + Rest);
		}
		else if (Step == "folder")
		{
			std::error_code Error;
			std::filesystem::create_directories(CookedRoot / Rest, Error);
		}
		else if (Step == "delete")
		{
			std::error_code Error;
			std::filesystem::remove(ProjectDir / Rest, Error);
		}
		else if (Step == "write")
		{
			const size_t Space = Rest.find(' ');
			FixtureScenario::WriteFile(ProjectDir / Rest.substr(0, Space),
				FixtureScenario::Unescape(Space == std::string::npos ? "" : Rest.substr(Space + 1)));
		}
		else if (Step == "exit")
		{
			return std::atoi(Rest.c_str());
		}
	}
	return 0;
}
