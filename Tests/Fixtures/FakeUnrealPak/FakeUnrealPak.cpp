// Stands in for the engine's pak tool (Binaries/Win64/UnrealPak.exe of a fake engine folder), called as
// "<pak file> -Create=<response file> ...". It reads the response file (one byte per character, or UTF-16 LE with a
// byte-order mark), whose lines are "<source>" "<mount path>", and writes a simple archive that tests read back:
//   FAKEPAK 1\n  then per entry  <mount path>\t<size>\n<the source's bytes>\n
// A missing source fails the run (exit code 3, nothing written). "UnrealPak.scenario" beside it may say:
//   args FILE      writes its arguments into FILE, one per line
//   stderr TEXT    writes TEXT to standard error
//   sleep MS       waits MS milliseconds (so that the caller reads what came before on its own)
//   nopak          writes no archive
//   waitfor FILE   waits until FILE exists before it writes (at most a minute; then it ends with 97)
//   exit CODE      ends with CODE after writing (the default is 0)
#include "../Common/FixtureScenario.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	}

	/** UTF-16 LE (after its byte-order mark) to UTF-8. */
	std::string Utf16ToUtf8(const std::string& Bytes)
	{
		std::string Result;
		for (size_t i = 2; i + 1 < Bytes.size(); i += 2)
		{
			uint32_t Code = static_cast<uint8_t>(Bytes[i]) | (static_cast<uint8_t>(Bytes[i + 1]) << 8);
			if (Code >= 0xD800 && Code < 0xDC00 && i + 3 < Bytes.size())
			{
				const uint32_t Low = static_cast<uint8_t>(Bytes[i + 2]) | (static_cast<uint8_t>(Bytes[i + 3]) << 8);
				Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
				i += 2;
			}
			if (Code < 0x80)
			{
				Result += static_cast<char>(Code);
			}
			else if (Code < 0x800)
			{
				Result += static_cast<char>(0xC0 | (Code >> 6));
				Result += static_cast<char>(0x80 | (Code & 0x3F));
			}
			else if (Code < 0x10000)
			{
				Result += static_cast<char>(0xE0 | (Code >> 12));
				Result += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
				Result += static_cast<char>(0x80 | (Code & 0x3F));
			}
			else
			{
				Result += static_cast<char>(0xF0 | (Code >> 18));
				Result += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
				Result += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
				Result += static_cast<char>(0x80 | (Code & 0x3F));
			}
		}
		return Result;
	}

	std::string ReadResponseText(const std::filesystem::path& Path)
	{
		const std::string Bytes = ReadFile(Path);
		const bool bUtf16 = Bytes.size() >= 2 && Bytes[0] == '\xFF' && Bytes[1] == '\xFE';
		return bUtf16 ? Utf16ToUtf8(Bytes) : Bytes;
	}

	std::string FindOption(int argc, char** argv, const std::string& Option)
	{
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
	if (argc < 3)
	{
		std::cerr << "FakeUnrealPak: expected <pak file> -Create=<response file>" << std::endl;
		return 2;
	}
	bool bWritePak = true;
	int ExitCode = 0;
	for (const auto& [Step, Rest] : FixtureScenario::Read(argv[0], "UnrealPak"))
	{
		if (Step == "args")
		{
			FixtureScenario::WriteArguments(Rest, argc, argv);
		}
		else if (Step == "stderr")
		{
			std::cerr << Rest << std::endl;
		}
		else if (Step == "sleep")
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(Rest.c_str())));
		}
		else if (Step == "waitfor" && !FixtureScenario::WaitFor(Rest))
		{
			std::cerr << "FakeUnrealPak: nobody created " << Rest << std::endl;
			return 97;
		}
		else if (Step == "nopak")
		{
			bWritePak = false;
		}
		else if (Step == "exit")
		{
			ExitCode = std::atoi(Rest.c_str());
		}
	}

	const std::regex Entry(R"re(^"([^"]+)" "([^"]+)"\r?$)re");
	std::istringstream Lines(ReadResponseText(FindOption(argc, argv, "-Create=")));
	std::string Archive = "FAKEPAK 1\n";
	std::string Line;
	while (std::getline(Lines, Line))
	{
		std::smatch Match;
		if (!std::regex_match(Line, Match, Entry))
		{
			std::cerr << "FakeUnrealPak: unreadable response line: " << Line << std::endl;
			return 3;
		}
		if (!std::filesystem::is_regular_file(Match[1].str()))
		{
			std::cerr << "FakeUnrealPak: missing source " << Match[1] << std::endl;
			return 3;
		}
		const std::string Bytes = ReadFile(Match[1].str());
		Archive += Match[2].str() + "\t" + std::to_string(Bytes.size()) + "\n" + Bytes + "\n";
	}
	if (bWritePak && !FixtureScenario::WriteFile(argv[1], Archive))
	{
		std::cerr << "FakeUnrealPak: cannot write " << argv[1] << std::endl;
		return 4;
	}
	return ExitCode;
}
