// What the fake engine tools share: the scenario file a test writes beside the tool, one step per line
// ("<step> <rest of the line>"), and small file helpers.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace FixtureScenario
{
	using FStep = std::pair<std::string, std::string>;

	/** The steps of "<folder of Program>/<Name>.scenario"; none when the file is missing. */
	inline std::vector<FStep> Read(const char* Program, const std::string& Name)
	{
		std::ifstream In(std::filesystem::path(Program).parent_path() / (Name + ".scenario"));
		std::vector<FStep> Steps;
		std::string Line;
		while (std::getline(In, Line))
		{
			if (!Line.empty() && Line.back() == '\r')
			{
				Line.pop_back();
			}
			const size_t Space = Line.find(' ');
			Steps.emplace_back(Line.substr(0, Space),
				Space == std::string::npos ? std::string() : Line.substr(Space + 1));
		}
		return Steps;
	}

	/** "\n" in a scenario text stands for a line end, "\\" for one backslash. */
	inline std::string Unescape(const std::string& Text)
	{
		std::string Result;
		for (size_t i = 0; i < Text.size(); ++i)
		{
			if (Text[i] == '\\' && i + 1 < Text.size() && (Text[i + 1] == 'n' || Text[i + 1] == '\\'))
			{
				Result += Text[++i] == 'n' ? '\n' : '\\';
				continue;
			}
			Result += Text[i];
		}
		return Result;
	}

	/** Waits until Path exists, at most a minute; false when it never did. */
	inline bool WaitFor(const std::filesystem::path& Path)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
		while (!std::filesystem::exists(Path))
		{
			if (std::chrono::steady_clock::now() > Deadline)
			{
				return false;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return true;
	}

	/** Writes the arguments after the program name, one per line, so that a test can check them. */
	// Written aside and renamed into place: a test that waits for the file never reads it half written.
	inline void WriteArguments(const std::string& Path, int argc, char** argv)
	{
		const std::string Partial = Path + ".part";
		{
			std::ofstream Out(Partial, std::ios::binary | std::ios::trunc);
			for (int i = 1; i < argc; ++i)
			{
				Out << argv[i] << '\n';
			}
		}
		std::error_code Error;
		std::filesystem::rename(Partial, Path, Error);
	}

	/** Adds one line to Path: the arguments after the program name, separated by spaces, so that every run shows. */
	// One write in append mode: runs that end together never mix their lines.
	inline void AppendArguments(const std::string& Path, int argc, char** argv)
	{
		std::string Line;
		for (int i = 1; i < argc; ++i)
		{
			Line += (i > 1 ? " " : "") + std::string(argv[i]);
		}
		Line += '\n';
		std::ofstream Out(Path, std::ios::binary | std::ios::app);
		Out.write(Line.data(), static_cast<std::streamsize>(Line.size()));
	}

	inline bool WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
	{
		std::error_code Error;
		std::filesystem::create_directories(Path.parent_path(), Error);
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Bytes;
		return static_cast<bool>(Out);
	}
}
