// Stands in for "cmd.exe /c <file.bat>": runs exactly the constructs of the packaging batch file and reports
// everything else the way the command interpreter does ("is not recognized", error level 9009).
//   @echo off                           nothing
//   chcp 65001 >nul                     reads the following lines as UTF-8; until then a line holding bytes beyond
//                                       ASCII is read in the console's legacy code page, so each such byte turns into
//                                       a "?" (the path it was part of is then not found)
//   set > "FILE"                        the environment as NAME=VALUE lines (CR LF)
//   set "NAME=VALUE"                    sets NAME; an empty VALUE removes it
//   "PROGRAM" ARGS > "LOG" 2>&1         runs PROGRAM (a path with "\" or "/") with ARGS split by the Windows rules,
//                                       both output streams into LOG; the error level becomes its exit code
//   if "A"=="B" goto :LABEL             jumps when the texts are equal
//   :LABEL, echo., echo TEXT            a label, an empty line, a line of text
//   powershell -NoProfile -Command "Get-Content -Tail N -LiteralPath 'FILE'"   the last N lines of FILE ('' is ')
//   pause >nul                          reads one character from standard input (returns at its end)
//   exit /b CODE                        ends with CODE
// %NAME% expands to the variable (%ERRORLEVEL% to the error level), %% to one percent sign. A file that starts with
// a UTF-16 byte-order mark cannot be read, as with the real interpreter.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	constexpr int NotRecognized = 9009;

	std::string Upper(std::string Text)
	{
		std::transform(Text.begin(), Text.end(), Text.begin(),
			[](unsigned char C) { return static_cast<char>(std::toupper(C)); });
		return Text;
	}

	std::string ToHostPath(std::string Path)
	{
		std::replace(Path.begin(), Path.end(), '\\', '/');
		return Path;
	}

	/** Variables by upper-case name, keeping each name's spelling for "set". */
	class FEnvironment
	{
	public:
		FEnvironment()
		{
			for (char** Entry = environ; *Entry; ++Entry)
			{
				const std::string Text = *Entry;
				const size_t Equals = Text.find('=');
				if (Equals != std::string::npos && Equals > 0)
				{
					Set(Text.substr(0, Equals), Text.substr(Equals + 1));
				}
			}
		}

		void Set(const std::string& Name, const std::string& Value)
		{
			if (Value.empty())
			{
				Variables.erase(Upper(Name));
				return;
			}
			Variables[Upper(Name)] = {Name, Value};
		}

		std::optional<std::string> Get(const std::string& Name) const
		{
			const auto Found = Variables.find(Upper(Name));
			return Found == Variables.end() ? std::nullopt : std::optional<std::string>(Found->second.second);
		}

		std::vector<std::string> ToEntries() const
		{
			std::vector<std::string> Entries;
			for (const auto& [Key, NameAndValue] : Variables)
			{
				Entries.push_back(NameAndValue.first + "=" + NameAndValue.second);
			}
			return Entries;
		}

	private:
		std::map<std::string, std::pair<std::string, std::string>> Variables;
	};

	std::string Expand(const std::string& Line, const FEnvironment& Environment, int ErrorLevel)
	{
		std::string Result;
		for (size_t i = 0; i < Line.size(); ++i)
		{
			if (Line[i] != '%')
			{
				Result += Line[i];
				continue;
			}
			const size_t Close = Line.find('%', i + 1);
			if (Close == std::string::npos)
			{
				continue;
			}
			const std::string Name = Line.substr(i + 1, Close - i - 1);
			if (Name.empty())
			{
				Result += '%';
			}
			else if (Upper(Name) == "ERRORLEVEL")
			{
				Result += std::to_string(ErrorLevel);
			}
			else
			{
				Result += Environment.Get(Name).value_or("");
			}
			i = Close;
		}
		return Result;
	}

	/** Splits a command line as a Windows program's runtime does. */
	std::vector<std::string> SplitWindowsArguments(const std::string& Text)
	{
		std::vector<std::string> Arguments;
		size_t i = 0;
		while (i < Text.size())
		{
			while (i < Text.size() && (Text[i] == ' ' || Text[i] == '\t'))
			{
				++i;
			}
			if (i >= Text.size())
			{
				break;
			}
			std::string Argument;
			bool bQuoted = false;
			while (i < Text.size() && (bQuoted || (Text[i] != ' ' && Text[i] != '\t')))
			{
				size_t Backslashes = 0;
				while (i < Text.size() && Text[i] == '\\')
				{
					++Backslashes;
					++i;
				}
				if (i < Text.size() && Text[i] == '"')
				{
					Argument.append(Backslashes / 2, '\\');
					if (Backslashes % 2 == 1)
					{
						Argument += '"';
					}
					else if (bQuoted && i + 1 < Text.size() && Text[i + 1] == '"')
					{
						Argument += '"';
						++i;
					}
					else
					{
						bQuoted = !bQuoted;
					}
					++i;
				}
				else
				{
					Argument.append(Backslashes, '\\');
					if (i < Text.size() && (bQuoted || (Text[i] != ' ' && Text[i] != '\t')))
					{
						Argument += Text[i++];
					}
				}
			}
			Arguments.push_back(Argument);
		}
		return Arguments;
	}

	int RunProgram(const std::string& Program, const std::string& ArgumentText, const std::string& LogPath,
		const FEnvironment& Environment)
	{
		const int Log = open(ToHostPath(LogPath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if (Log < 0)
		{
			std::cout << "The process cannot access the file because it is being used by another process." << std::endl;
			return 1;
		}
		std::vector<std::string> Arguments = SplitWindowsArguments(ArgumentText);
		Arguments.insert(Arguments.begin(), ToHostPath(Program));
		std::vector<char*> Argv;
		for (std::string& Argument : Arguments)
		{
			Argv.push_back(Argument.data());
		}
		Argv.push_back(nullptr);
		std::vector<std::string> Entries = Environment.ToEntries();
		std::vector<char*> Envp;
		for (std::string& Entry : Entries)
		{
			Envp.push_back(Entry.data());
		}
		Envp.push_back(nullptr);

		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Log, STDOUT_FILENO);
		posix_spawn_file_actions_adddup2(&Actions, Log, STDERR_FILENO);
		pid_t Pid = 0;
		const int SpawnError = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data());
		posix_spawn_file_actions_destroy(&Actions);
		close(Log);
		if (SpawnError != 0)
		{
			std::cout << "'" << Program << "' is not recognized as an internal or external command," << std::endl;
			return NotRecognized;
		}
		int Status = 0;
		waitpid(Pid, &Status, 0);
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
	}

	void WriteEnvironment(const std::string& Path, const FEnvironment& Environment)
	{
		std::ofstream Out(ToHostPath(Path), std::ios::binary | std::ios::trunc);
		for (const std::string& Entry : Environment.ToEntries())
		{
			Out << Entry << "\r\n";
		}
	}

	void PrintTail(const std::string& Path, size_t Count)
	{
		std::ifstream In(ToHostPath(Path), std::ios::binary);
		std::vector<std::string> Lines;
		std::string Line;
		while (std::getline(In, Line))
		{
			Lines.push_back(Line);
		}
		for (size_t i = Lines.size() > Count ? Lines.size() - Count : 0; i < Lines.size(); ++i)
		{
			std::cout << Lines[i] << '\n';
		}
	}

	std::vector<std::string> ReadBatchLines(const std::string& Path, bool& bReadable)
	{
		std::ifstream In(Path, std::ios::binary);
		const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		bReadable = In.good() || In.eof();
		if (Bytes.size() >= 2
			&& ((Bytes[0] == '\xFF' && Bytes[1] == '\xFE') || (Bytes[0] == '\xFE' && Bytes[1] == '\xFF')))
		{
			bReadable = false;
		}
		std::vector<std::string> Lines;
		std::istringstream Stream(Bytes);
		std::string Line;
		while (std::getline(Stream, Line))
		{
			if (!Line.empty() && Line.back() == '\r')
			{
				Line.pop_back();
			}
			Lines.push_back(Line);
		}
		return Lines;
	}
}

int main(int argc, char** argv)
{
	if (argc < 3 || Upper(argv[1]) != "/C")
	{
		std::cerr << "FakeCmd: expected /c <batch file>" << std::endl;
		return 2;
	}
	bool bReadable = false;
	const std::vector<std::string> Lines = ReadBatchLines(ToHostPath(argv[2]), bReadable);
	if (!bReadable)
	{
		std::cout << "'\xFF\xFE@' is not recognized as an internal or external command," << std::endl;
		return NotRecognized;
	}

	FEnvironment Environment;
	int ErrorLevel = 0;
	const std::regex SetQuoted(R"re(set "([^=]+)=(.*)")re", std::regex::icase);
	const std::regex SetDump(R"re(set > "(.*)")re", std::regex::icase);
	const std::regex IfGoto(R"re(if "(.*)"=="(.*)" goto :(\S+))re", std::regex::icase);
	const std::regex RunRedirected(R"re("([^"]+)" (.*) > "([^"]+)" 2>&1)re");
	const std::regex
		Tail(R"re(powershell -NoProfile -Command "Get-Content -Tail (\d+) -LiteralPath '((?:[^']|'')*)'")re",
			std::regex::icase);
	const std::regex Exit(R"re(exit /b (-?\d+))re", std::regex::icase);

	bool bUtf8CodePage = false;
	for (size_t LineIndex = 0; LineIndex < Lines.size(); ++LineIndex)
	{
		std::string Read = Lines[LineIndex];
		if (!bUtf8CodePage)
		{
			std::replace_if(Read.begin(), Read.end(),
				[](char Byte) { return static_cast<unsigned char>(Byte) >= 0x80; }, '?');
		}
		const std::string Line = Expand(Read, Environment, ErrorLevel);
		std::smatch Match;
		if (Line.empty() || Line[0] == ':' || Upper(Line) == "@ECHO OFF")
		{
			continue;
		}
		if (Upper(Line) == "CHCP 65001 >NUL")
		{
			bUtf8CodePage = true;
			continue;
		}
		if (std::regex_match(Line, Match, SetDump))
		{
			WriteEnvironment(Match[1], Environment);
		}
		else if (std::regex_match(Line, Match, SetQuoted))
		{
			Environment.Set(Match[1], Match[2]);
		}
		else if (std::regex_match(Line, Match, IfGoto))
		{
			if (Match[1] == Match[2])
			{
				const std::string Label = ":" + Upper(Match[3]);
				const auto Target = std::find_if(Lines.begin(), Lines.end(),
					[&Label](const std::string& Candidate) { return Upper(Candidate) == Label; });
				if (Target == Lines.end())
				{
					std::cout << "The system cannot find the batch label specified - " << Match[3] << std::endl;
					return 1;
				}
				LineIndex = static_cast<size_t>(Target - Lines.begin());
			}
		}
		else if (std::regex_match(Line, Match, RunRedirected))
		{
			ErrorLevel = RunProgram(Match[1], Match[2], Match[3], Environment);
		}
		else if (Upper(Line) == "ECHO.")
		{
			std::cout << '\n';
		}
		else if (Upper(Line.substr(0, 5)) == "ECHO ")
		{
			std::cout << Line.substr(5) << '\n';
		}
		else if (std::regex_match(Line, Match, Tail))
		{
			PrintTail(std::regex_replace(Match[2].str(), std::regex("''"), "'"), std::stoul(Match[1]));
		}
		else if (Upper(Line) == "PAUSE >NUL")
		{
			std::cin.get();
		}
		else if (std::regex_match(Line, Match, Exit))
		{
			std::cout.flush();
			return std::stoi(Match[1]);
		}
		else
		{
			std::cout << "'" << Line << "' is not recognized as an internal or external command," << std::endl;
			ErrorLevel = NotRecognized;
		}
	}
	return ErrorLevel;
}
