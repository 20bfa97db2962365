// Stands in for "cmd.exe /c <file.bat>" and "cmd.exe /c <command>": runs exactly the constructs of the plug-in's batch
// files and reports everything else the way the command interpreter does ("is not recognized", error level 9009).
//   @echo off, title TEXT               nothing
//   chcp 65001 >nul                     reads the following lines as UTF-8; until then a line holding bytes beyond
//                                       ASCII is read in the console's legacy code page, so each such byte turns into
//                                       a "?" (the path it was part of is then not found)
//   set > "FILE"                        the environment as NAME=VALUE lines (CR LF)
//   set "NAME=VALUE"                    sets NAME; an empty VALUE removes it
//   set /a NAME=N, set /a NAME-=N       integer arithmetic (also +=)
//   "PROGRAM" ARGS > "LOG" 2>&1         runs PROGRAM (a path with "\" or "/") with ARGS split by the Windows rules,
//                                       both output streams into LOG; the error level becomes its exit code
//   if [not] COND COMMAND [else ...]    COND: errorlevel N (the level is N or more), exist "PATH" ("DIR\*" matches
//                                       any folder, as its "." entry does), "A"=="B", A gtr|geq|lss|leq|equ|neq B
//   ( A & B ), goto [:]LABEL            a block of commands on one line; the first unescaped ")" ends it, and text
//                                       after it other than "else" is a syntax error that ends the batch
//   for /d %X in ("DIR\*") do COMMAND   COMMAND once per folder in DIR, with %X its path
//   :LABEL, echo., echo TEXT            a label, an empty line, a line of text ("^" escapes the next character; an
//                                       unescaped "<" or ">" is a redirection the echo does not survive)
//   tasklist /FI "IMAGENAME eq X" 2>nul | find /I "X" >nul
//                                       error level 0 when a process named X runs beside this one (a process of the
//                                       same parent, the editor's or the test's), else 1
//                                       (each look adds "X running" or "X not running" to the file named by
//                                       FAKECMD_TASKLIST_LOG, when set, so that a test can wait for it)
//   taskkill /F /IM X >nul 2>&1         ends those processes
//   timeout /t N /nobreak >nul          waits N seconds, times the factor in FAKECMD_TIME_SCALE (default 1)
//   rmdir /s /q "DIR" [2>nul]           removes DIR with everything in it
//   start "" "PROGRAM" ARGS             starts PROGRAM, not waited for; a folder opens in "explorer.exe" (from PATH)
//   powershell -NoProfile -Command "Get-Content -Tail N -LiteralPath 'FILE'"   the last N lines of FILE ('' is ')
//   pause >nul                          reads one character from standard input (returns at its end)
//   exit /b CODE                        ends with CODE
// %NAME% expands to the variable (%ERRORLEVEL% to the error level), %% to one percent sign. A file that starts with
// a UTF-16 byte-order mark cannot be read, as with the real interpreter.
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <thread>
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
	constexpr int NotRecognizedLevel = 9009;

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
			return NotRecognizedLevel;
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

	/** How a command left the flow of the batch. */
	struct FFlow
	{
		bool bGoto = false;
		std::string Label;
		bool bExit = false;
		int ExitCode = 0;
	};

	std::string TrimLeft(const std::string& Text)
	{
		const size_t First = Text.find_first_not_of(" \t");
		return First == std::string::npos ? std::string() : Text.substr(First);
	}

	std::string Trim(const std::string& Text)
	{
		const std::string Left = TrimLeft(Text);
		const size_t Last = Left.find_last_not_of(" \t");
		return Last == std::string::npos ? std::string() : Left.substr(0, Last + 1);
	}

	bool StartsWithWord(const std::string& Text, const std::string& Word)
	{
		return Upper(Text.substr(0, Word.size())) == Upper(Word)
			&& (Text.size() == Word.size() || Text[Word.size()] == ' ' || Text[Word.size()] == '\t');
	}

	/** The first Wanted outside quotes and not escaped by "^", from From on. */
	size_t FindUnquoted(const std::string& Text, char Wanted, size_t From = 0)
	{
		bool bQuoted = false;
		for (size_t i = From; i < Text.size(); ++i)
		{
			if (!bQuoted && Text[i] == '^')
			{
				++i;
				continue;
			}
			if (Text[i] == '"')
			{
				bQuoted = !bQuoted;
			}
			else if (!bQuoted && Text[i] == Wanted && !(Wanted == '&' && i > 0 && Text[i - 1] == '>'))
			{
				return i;
			}
		}
		return std::string::npos;
	}

	std::string RemoveEscapes(const std::string& Text)
	{
		std::string Result;
		bool bQuoted = false;
		for (size_t i = 0; i < Text.size(); ++i)
		{
			if (Text[i] == '"')
			{
				bQuoted = !bQuoted;
			}
			if (!bQuoted && Text[i] == '^' && i + 1 < Text.size())
			{
				++i;
			}
			Result += Text[i];
		}
		return Result;
	}

	/** Removes the trailing ">nul", "2>nul" and "2>&1"; tells whether the error stream was silenced. */
	std::string StripRedirections(std::string Command, bool& bErrorsSilenced)
	{
		static const std::regex Trailing(R"re(\s*(2>&1|2>nul|>nul)\s*$)re", std::regex::icase);
		bErrorsSilenced = false;
		std::smatch Match;
		while (std::regex_search(Command, Match, Trailing))
		{
			bErrorsSilenced = bErrorsSilenced || Upper(Match[1]) != ">NUL";
			Command = Command.substr(0, Match.position(0));
		}
		return Command;
	}

	std::string Unquote(const std::string& Text)
	{
		return Text.size() >= 2 && Text.front() == '"' && Text.back() == '"' ? Text.substr(1, Text.size() - 2) : Text;
	}

	/** The first token of Text (quoted or not) and what follows it. */
	std::pair<std::string, std::string> SplitToken(const std::string& Text)
	{
		const std::string Left = TrimLeft(Text);
		size_t End = 0;
		bool bQuoted = false;
		while (End < Left.size() && (bQuoted || (Left[End] != ' ' && Left[End] != '\t')))
		{
			bQuoted = Left[End] == '"' ? !bQuoted : bQuoted;
			++End;
		}
		return {Left.substr(0, End), Left.substr(End)};
	}

	/** A path pattern as "if exist" and "for /d" read it: "DIR\*" is every entry of DIR, "." included. */
	bool PatternExists(const std::string& Pattern)
	{
		const std::string HostPattern = ToHostPath(Pattern);
		std::error_code Error;
		if (HostPattern.size() >= 2 && HostPattern.compare(HostPattern.size() - 2, 2, "/*") == 0)
		{
			return std::filesystem::is_directory(HostPattern.substr(0, HostPattern.size() - 2), Error);
		}
		return std::filesystem::exists(HostPattern, Error);
	}

	/** The processes beside this one (children of its parent) started as Name, without case. */
	std::vector<pid_t> FindSiblingProcesses(const std::string& Name)
	{
		std::vector<pid_t> Found;
		DIR* Proc = opendir("/proc");
		if (!Proc)
		{
			return Found;
		}
		while (const dirent* Entry = readdir(Proc))
		{
			const pid_t Pid = static_cast<pid_t>(std::atoi(Entry->d_name));
			if (Pid <= 0 || Pid == getpid())
			{
				continue;
			}
			std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
			std::string StatText;
			std::getline(Stat, StatText);
			const size_t CommandEnd = StatText.rfind(')');
			if (CommandEnd == std::string::npos)
			{
				continue;
			}
			std::istringstream Fields(StatText.substr(CommandEnd + 1));
			std::string State;
			pid_t Parent = 0;
			Fields >> State >> Parent;
			if (Parent != getppid() || State == "Z")
			{
				continue;
			}
			std::ifstream CommandLine("/proc/" + std::to_string(Pid) + "/cmdline", std::ios::binary);
			std::string Program;
			std::getline(CommandLine, Program, '\0');
			if (Upper(std::filesystem::path(Program).filename().string()) == Upper(Name))
			{
				Found.push_back(Pid);
			}
		}
		closedir(Proc);
		return Found;
	}

	void LogTaskList(const std::string& Name, bool bRunning)
	{
		if (const char* Log = std::getenv("FAKECMD_TASKLIST_LOG"))
		{
			std::ofstream(Log, std::ios::app) << Name << (bRunning ? " running" : " not running") << "\n";
		}
	}

	double GetTimeScale()
	{
		const char* Scale = std::getenv("FAKECMD_TIME_SCALE");
		return Scale ? std::atof(Scale) : 1.0;
	}

	/** A bare program name found on PATH, as a full path (programs find files beside themselves by it). */
	std::string FindOnPath(const std::string& Program)
	{
		const char* Path = std::getenv("PATH");
		std::istringstream Dirs(Path ? Path : "");
		std::string Dir;
		while (std::getline(Dirs, Dir, ':'))
		{
			const std::filesystem::path Candidate = std::filesystem::path(Dir) / Program;
			if (!Dir.empty() && access(Candidate.c_str(), X_OK) == 0)
			{
				return Candidate.string();
			}
		}
		return Program;
	}

	/** Starts Program with the arguments, not waited for; false when it cannot be started. */
	bool StartDetached(const std::string& Program, std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), Program.find('/') == std::string::npos ? FindOnPath(Program) : Program);
		std::vector<char*> Argv;
		for (std::string& Argument : Arguments)
		{
			Argv.push_back(Argument.data());
		}
		Argv.push_back(nullptr);
		pid_t Pid = 0;
		return posix_spawn(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) == 0;
	}

	class FBatch
	{
	public:
		explicit FBatch(std::vector<std::string> InLines) : Lines(std::move(InLines)) {}

		int Run()
		{
			for (size_t LineIndex = 0; LineIndex < Lines.size(); ++LineIndex)
			{
				std::string Read = Lines[LineIndex];
				if (!bUtf8CodePage)
				{
					std::replace_if(Read.begin(), Read.end(),
						[](char Byte) { return static_cast<unsigned char>(Byte) >= 0x80; }, '?');
				}
				const std::string Line = Trim(Expand(Read, Environment, ErrorLevel));
				if (Line.empty() || Line[0] == ':')
				{
					continue;
				}
				const FFlow Flow = Execute(Line);
				if (Flow.bExit)
				{
					std::cout.flush();
					return Flow.ExitCode;
				}
				if (Flow.bGoto)
				{
					const std::string Label = ":" + Upper(Flow.Label);
					const auto Target = std::find_if(Lines.begin(), Lines.end(),
						[&Label](const std::string& Candidate) { return Upper(Trim(Candidate)) == Label; });
					if (Target == Lines.end())
					{
						std::cout << "The system cannot find the batch label specified - " << Flow.Label << std::endl;
						return 1;
					}
					LineIndex = static_cast<size_t>(Target - Lines.begin());
				}
			}
			return ErrorLevel;
		}

		FFlow Execute(std::string Command)
		{
			Command = Trim(Command);
			if (!Command.empty() && Command[0] == '@')
			{
				Command = TrimLeft(Command.substr(1));
			}
			if (Command.empty())
			{
				return {};
			}
			if (Command[0] == '(')
			{
				std::string Body;
				std::string Rest;
				if (!SplitBlock(Command, Body, Rest))
				{
					return SyntaxError(Rest);
				}
				return ExecuteBlock(Body);
			}
			if (StartsWithWord(Command, "if"))
			{
				return ExecuteIf(TrimLeft(Command.substr(2)));
			}
			if (StartsWithWord(Command, "for"))
			{
				return ExecuteFor(Command);
			}
			const size_t And = FindUnquoted(Command, '&');
			if (And != std::string::npos)
			{
				const FFlow Flow = Execute(Command.substr(0, And));
				return Flow.bGoto || Flow.bExit ? Flow : Execute(Command.substr(And + 1));
			}
			return ExecuteSimple(Command);
		}

	private:
		/** Splits "( BODY ) REST" at the first unescaped ")"; false (with the offending text) when REST is not allowed. */
		static bool SplitBlock(const std::string& Command, std::string& OutBody, std::string& OutRest)
		{
			const size_t Close = FindUnquoted(Command, ')', 1);
			if (Close == std::string::npos)
			{
				OutRest = Command;
				return false;
			}
			OutBody = Command.substr(1, Close - 1);
			OutRest = Trim(Command.substr(Close + 1));
			return OutRest.empty() || StartsWithWord(OutRest, "else");
		}

		static FFlow SyntaxError(const std::string& Unexpected)
		{
			std::cout << SplitToken(Unexpected).first << " was unexpected at this time." << std::endl;
			FFlow Flow;
			Flow.bExit = true;
			Flow.ExitCode = 255;
			return Flow;
		}

		FFlow ExecuteBlock(const std::string& Body)
		{
			std::string Remaining = Body;
			for (;;)
			{
				const size_t And = FindUnquoted(Remaining, '&');
				const FFlow Flow = ExecuteSimple(Trim(Remaining.substr(0, And)));
				if (Flow.bGoto || Flow.bExit || And == std::string::npos)
				{
					return Flow;
				}
				Remaining = Remaining.substr(And + 1);
			}
		}

		bool EvaluateCondition(std::string& Rest)
		{
			bool bNot = false;
			if (StartsWithWord(Rest, "not"))
			{
				bNot = true;
				Rest = TrimLeft(Rest.substr(3));
			}
			bool bResult = false;
			if (StartsWithWord(Rest, "errorlevel"))
			{
				const auto [Number, After] = SplitToken(Rest.substr(10));
				bResult = ErrorLevel >= std::atoi(Number.c_str());
				Rest = After;
			}
			else if (StartsWithWord(Rest, "exist"))
			{
				const auto [Path, After] = SplitToken(Rest.substr(5));
				bResult = PatternExists(Unquote(Path));
				Rest = After;
			}
			else
			{
				const size_t Equals = FindUnquoted(Rest, '=');
				if (Equals != std::string::npos && Equals + 1 < Rest.size() && Rest[Equals + 1] == '=')
				{
					const auto [Right, After] = SplitToken(Rest.substr(Equals + 2));
					bResult = Trim(Rest.substr(0, Equals)) == Right;
					Rest = After;
				}
				else
				{
					const auto [Left, AfterLeft] = SplitToken(Rest);
					const auto [Operator, AfterOperator] = SplitToken(AfterLeft);
					const auto [Right, After] = SplitToken(AfterOperator);
					const long A = std::atol(Left.c_str());
					const long B = std::atol(Right.c_str());
					const std::string Op = Upper(Operator);
					bResult = Op == "GTR" ? A > B
						: Op == "GEQ"     ? A >= B
						: Op == "LSS"     ? A < B
						: Op == "LEQ"     ? A <= B
						: Op == "NEQ"     ? A != B
										  : A == B;
					Rest = After;
				}
			}
			Rest = TrimLeft(Rest);
			return bResult != bNot;
		}

		FFlow ExecuteIf(std::string Rest)
		{
			const bool bTrue = EvaluateCondition(Rest);
			if (Rest.empty() || Rest[0] != '(')
			{
				// Without a block the rest of the line is the command.
				return bTrue ? Execute(Rest) : FFlow();
			}
			std::string Body;
			std::string After;
			if (!SplitBlock(Rest, Body, After))
			{
				return SyntaxError(After);
			}
			if (bTrue)
			{
				return ExecuteBlock(Body);
			}
			return After.empty() ? FFlow() : Execute(TrimLeft(After.substr(4)));
		}

		FFlow ExecuteFor(const std::string& Command)
		{
			static const std::regex ForFolders(R"re(for /d %(\w) in \("([^"]*)"\) do (.*))re", std::regex::icase);
			std::smatch Match;
			if (!std::regex_match(Command, Match, ForFolders))
			{
				return NotRecognized(Command);
			}
			const std::string Variable = "%" + Match[1].str();
			const std::string Pattern = Match[2];
			const std::string Body = Match[3];
			const size_t Star = Pattern.rfind("\\*");
			if (Star == std::string::npos || Star + 2 != Pattern.size())
			{
				return NotRecognized(Command);
			}
			const std::string Folder = Pattern.substr(0, Star);
			std::vector<std::string> Names;
			std::error_code Error;
			for (const auto& Entry : std::filesystem::directory_iterator(ToHostPath(Folder), Error))
			{
				if (Entry.is_directory(Error))
				{
					Names.push_back(Entry.path().filename().string());
				}
			}
			std::sort(Names.begin(), Names.end());
			for (const std::string& Name : Names)
			{
				std::string Instance = Body;
				for (size_t At = Instance.find(Variable); At != std::string::npos; At = Instance.find(Variable, At))
				{
					Instance.replace(At, Variable.size(), Folder + "\\" + Name);
				}
				const FFlow Flow = Execute(Instance);
				if (Flow.bGoto || Flow.bExit)
				{
					return Flow;
				}
			}
			return {};
		}

		FFlow NotRecognized(const std::string& Command)
		{
			std::cout << "'" << Command << "' is not recognized as an internal or external command," << std::endl;
			ErrorLevel = NotRecognizedLevel;
			return {};
		}

		FFlow ExecuteSimple(const std::string& Command)
		{
			static const std::regex SetQuoted(R"re(set "([^=]+)=(.*)")re", std::regex::icase);
			static const std::regex SetDump(R"re(set > "(.*)")re", std::regex::icase);
			static const std::regex SetArithmetic(R"re(set /a (\w+)\s*([-+]?)=\s*(-?\d+))re", std::regex::icase);
			static const std::regex RunRedirected(R"re("([^"]+)" (.*) > "([^"]+)" 2>&1)re");
			static const std::regex
				Tail(R"re(powershell -NoProfile -Command "Get-Content -Tail (\d+) -LiteralPath '((?:[^']|'')*)'")re",
					std::regex::icase);
			static const std::regex Exit(R"re(exit /b (-?\d+))re", std::regex::icase);
			static const std::regex
				TaskList(R"re(tasklist /FI "IMAGENAME eq ([^"]+)" 2>nul \| find /I "([^"]+)" >nul)re",
					std::regex::icase);
			static const std::regex TaskKill(R"re(taskkill /F /IM (\S+))re", std::regex::icase);
			static const std::regex Timeout(R"re(timeout /t (\d+) /nobreak)re", std::regex::icase);
			static const std::regex RemoveFolder(R"re(rmdir /s /q "([^"]+)")re", std::regex::icase);
			static const std::regex Start(R"re(start "[^"]*" (.*))re", std::regex::icase);

			bool bErrorsSilenced = false;
			const std::string Bare = StripRedirections(Command, bErrorsSilenced);
			std::smatch Match;
			if (Upper(Command) == "@ECHO OFF" || Upper(Command) == "ECHO OFF" || StartsWithWord(Command, "title"))
			{
				return {};
			}
			if (Upper(Command) == "CHCP 65001 >NUL")
			{
				bUtf8CodePage = true;
			}
			else if (std::regex_match(Command, Match, SetDump))
			{
				WriteEnvironment(Match[1], Environment);
			}
			else if (std::regex_match(Command, Match, SetQuoted))
			{
				Environment.Set(Match[1], Match[2]);
			}
			else if (std::regex_match(Command, Match, SetArithmetic))
			{
				const long Operand = std::stol(Match[3]);
				const long Old = std::atol(Environment.Get(Match[1]).value_or("0").c_str());
				const long Value = Match[2] == "-" ? Old - Operand : Match[2] == "+" ? Old + Operand : Operand;
				Environment.Set(Match[1], std::to_string(Value));
			}
			else if (StartsWithWord(Command, "goto"))
			{
				FFlow Flow;
				Flow.bGoto = true;
				Flow.Label = SplitToken(Command.substr(4)).first;
				Flow.Label = !Flow.Label.empty() && Flow.Label[0] == ':' ? Flow.Label.substr(1) : Flow.Label;
				return Flow;
			}
			else if (std::regex_match(Command, Match, RunRedirected))
			{
				ErrorLevel = RunProgram(Match[1], Match[2], Match[3], Environment);
			}
			else if (std::regex_match(Command, Match, TaskList))
			{
				const bool bRunning = !FindSiblingProcesses(Match[1]).empty();
				ErrorLevel = bRunning ? 0 : 1;
				LogTaskList(Match[1], bRunning);
			}
			else if (std::regex_match(Bare, Match, TaskKill))
			{
				const std::vector<pid_t> Processes = FindSiblingProcesses(Match[1]);
				for (const pid_t Pid : Processes)
				{
					kill(Pid, SIGKILL);
				}
				ErrorLevel = Processes.empty() ? 128 : 0;
			}
			else if (std::regex_match(Bare, Match, Timeout))
			{
				std::cout.flush();
				std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(Match[1]) * GetTimeScale()));
			}
			else if (std::regex_match(Bare, Match, RemoveFolder))
			{
				std::error_code Error;
				const std::string Folder = ToHostPath(Match[1]);
				if (!std::filesystem::is_directory(Folder, Error))
				{
					if (!bErrorsSilenced)
					{
						std::cerr << "The system cannot find the file specified." << std::endl;
					}
					ErrorLevel = 2;
				}
				else
				{
					std::filesystem::remove_all(Folder, Error);
					ErrorLevel = Error ? 1 : 0;
				}
			}
			else if (std::regex_match(Command, Match, Start))
			{
				std::vector<std::string> Arguments = SplitWindowsArguments(Match[1]);
				std::error_code Error;
				const bool bFolder =
					!Arguments.empty() && std::filesystem::is_directory(ToHostPath(Arguments[0]), Error);
				const bool bStarted = !Arguments.empty()
					&& (bFolder ? StartDetached("explorer.exe", {Arguments[0]})
								: StartDetached(ToHostPath(Arguments[0]),
									  std::vector<std::string>(Arguments.begin() + 1, Arguments.end())));
				if (!bStarted)
				{
					std::cout << "The system cannot find the file " << (Arguments.empty() ? "" : Arguments[0]) << "."
							  << std::endl;
				}
				ErrorLevel = bStarted ? 0 : 1;
			}
			else if (Upper(Command) == "ECHO.")
			{
				std::cout << '\n';
			}
			else if (StartsWithWord(Command, "echo"))
			{
				const std::string Text = Command.size() > 5 ? Command.substr(5) : std::string();
				if (FindUnquoted(Text, '<') != std::string::npos || FindUnquoted(Text, '>') != std::string::npos)
				{
					std::cout << "The system cannot find the file specified." << std::endl;
					ErrorLevel = 1;
				}
				else
				{
					std::cout << RemoveEscapes(Text) << '\n';
				}
			}
			else if (std::regex_match(Command, Match, Tail))
			{
				PrintTail(std::regex_replace(Match[2].str(), std::regex("''"), "'"), std::stoul(Match[1]));
			}
			else if (Upper(Command) == "PAUSE >NUL")
			{
				std::cin.get();
			}
			else if (std::regex_match(Command, Match, Exit))
			{
				FFlow Flow;
				Flow.bExit = true;
				Flow.ExitCode = std::stoi(Match[1]);
				return Flow;
			}
			else
			{
				return NotRecognized(Command);
			}
			return {};
		}

		std::vector<std::string> Lines;
		FEnvironment Environment;
		int ErrorLevel = 0;
		bool bUtf8CodePage = false;
	};

	/** The command after "/c" as the interpreter sees it: the arguments joined, each with blanks quoted again. */
	std::string JoinCommand(int argc, char** argv)
	{
		std::string Command;
		for (int i = 2; i < argc; ++i)
		{
			const std::string Argument = argv[i];
			const bool bQuote = Argument.empty() || Argument.find_first_of(" \t") != std::string::npos;
			Command += (Command.empty() ? "" : " ") + (bQuote ? "\"" + Argument + "\"" : Argument);
		}
		return Command;
	}
}

int main(int argc, char** argv)
{
	if (argc < 3 || Upper(argv[1]) != "/C")
	{
		std::cerr << "FakeCmd: expected /c <batch file or command>" << std::endl;
		return 2;
	}
	// "/c ""a b.bat""" reaches this program split into "a" and "b.bat": joined again they name the file.
	std::string Joined;
	for (int i = 2; i < argc; ++i)
	{
		Joined += (i > 2 ? " " : "") + std::string(argv[i]);
	}
	std::error_code Error;
	if (!std::filesystem::is_regular_file(ToHostPath(Joined), Error))
	{
		return FBatch({JoinCommand(argc, argv)}).Run();
	}
	bool bReadable = false;
	std::vector<std::string> Lines = ReadBatchLines(ToHostPath(Joined), bReadable);
	if (!bReadable)
	{
		std::cout << "'\xFF\xFE@' is not recognized as an internal or external command," << std::endl;
		return NotRecognizedLevel;
	}
	return FBatch(std::move(Lines)).Run();
}
