/*
 * Turns a Windows-style program name and parameter string into an absolute program path and an
 * argument list. FindProgram tries the name as given and then without its suffix, in the PATH
 * folders or, for a name with a folder, from the current one. ResolveProgramCommand puts cmd.exe
 * in front of a batch file and appends the split parameters. Failures are logged and give an empty
 * result.
 */
#include "ProgramLookup.h"
#include "WindowsCommandLine.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace UE::Process::Private
{
	namespace
	{
		struct FFoundProgram
		{
			std::filesystem::path Path;
			bool bBatchFile = false;
		};

		const TCHAR* const WindowsProgramSuffixes[] = {TEXT(".exe"), TEXT(".bat"), TEXT(".cmd")};

		bool IsBatchFileName(const FString& Name)
		{
			return Name.EndsWith(TEXT(".bat")) || Name.EndsWith(TEXT(".cmd"));
		}

		// The name as given first, then without a Windows program suffix.
		TArray<FString> GetCandidateNames(const FString& Name)
		{
			TArray<FString> Names = {Name};
			for (const TCHAR* Suffix : WindowsProgramSuffixes)
			{
				// "tool.exe" also yields "tool", the usual name of such a program here. The length
				// check keeps a name that is nothing but ".exe" from becoming empty.
				if (Name.EndsWith(Suffix) && Name.Len() > FCString::Strlen(Suffix))
				{
					Names.Add(Name.LeftChop(FCString::Strlen(Suffix)));
				}
			}
			return Names;
		}

		// A batch file only has to exist; anything else must be an executable file.
		bool IsUsable(const std::filesystem::path& Path, bool bBatchFile)
		{
			struct stat Status;
			// stat follows symbolic links, so a link to a program is accepted; folders are refused
			// although they often carry the execute bit.
			if (stat(Path.c_str(), &Status) != 0 || !S_ISREG(Status.st_mode))
			{
				return false;
			}
			return bBatchFile || access(Path.c_str(), X_OK) == 0;
		}

		std::vector<std::filesystem::path> GetSearchPath()
		{
			std::vector<std::filesystem::path> Dirs;
			const char* Path = std::getenv("PATH");
			std::string Remaining = Path ? Path : "";
			size_t Start = 0;
			while (Start <= Remaining.size())
			{
				// A missing ':' gives npos, which the minimum turns into the end of the text. For
				// "/a::/b" the ranges are 0 to 2, 3 to 3 (skipped) and 4 to 6; Start then becomes
				// 7 and the loop ends.
				const size_t End = std::min(Remaining.find(':', Start), Remaining.size());
				// An empty entry would mean the current folder, which Windows callers do not expect to be searched.
				if (End > Start)
				{
					Dirs.emplace_back(Remaining.substr(Start, End - Start));
				}
				Start = End + 1;
			}
			return Dirs;
		}

		std::optional<FFoundProgram> FindProgram(const FString& Url)
		{
			// Callers may pass a quoted path, but the quotes are no part of the file name.
			FString Name = Url.TrimStartAndEnd().TrimQuotes();
			Name.ReplaceCharInline(TEXT('\\'), TEXT('/'));
			if (Name.IsEmpty())
			{
				return std::nullopt;
			}
			// A relative name means the current folder of this process, as on Windows, not the child's working folder.
			std::error_code Error;
			const bool bHasFolder = Name.Contains(TEXT("/"));
			const std::vector<std::filesystem::path> SearchPath =
				bHasFolder ? std::vector<std::filesystem::path>{std::filesystem::current_path(Error)} : GetSearchPath();
			// Names form the outer loop, so an exact match in the last folder wins over a name
			// without suffix in the first.
			for (const FString& Candidate : GetCandidateNames(Name))
			{
				const std::string CandidateUtf8 = TCHAR_TO_UTF8(*Candidate);
				// Judged by the candidate, not the original name: "tool" derived from "tool.bat"
				// is an ordinary program and must be executable.
				const bool bBatchFile = IsBatchFileName(Candidate);
				for (const std::filesystem::path& Dir : SearchPath)
				{
					// Joining with an absolute name drops Dir, so full paths work through the same
					// loop. The absolute result also stays valid when the child starts in another
					// working folder.
					const std::filesystem::path Path = std::filesystem::absolute(Dir / CandidateUtf8, Error);
					if (!Error && IsUsable(Path, bBatchFile))
					{
						return FFoundProgram{Path, bBatchFile};
					}
				}
			}
			return std::nullopt;
		}
	}

	std::optional<FProgramCommand> ResolveProgramCommand(const FString& Url, const FString& Parms)
	{
		const std::optional<FFoundProgram> Found = FindProgram(Url);
		if (!Found)
		{
			UE_LOG(LogCore, Warning, TEXT("Cannot find the program \"%s\" to start."), *Url);
			return std::nullopt;
		}
		FProgramCommand Command;
		if (Found->bBatchFile)
		{
			// Looked up like any program, so a file called "cmd.exe" or "cmd" on PATH will do.
			const std::optional<FFoundProgram> Interpreter = FindProgram(TEXT("cmd.exe"));
			if (!Interpreter || Interpreter->bBatchFile)
			{
				UE_LOG(LogCore, Warning, TEXT("Cannot run the batch file \"%s\": no cmd.exe on PATH."), *Url);
				return std::nullopt;
			}
			Command.Program = Interpreter->Path.string();
			// The first argument is by convention the program itself. A batch file with parameters
			// a and b gives the interpreter, "/c", the batch file's path, "a" and "b".
			Command.Argv = {Command.Program, "/c", Found->Path.string()};
		}
		else
		{
			Command.Program = Found->Path.string();
			Command.Argv = {Command.Program};
		}
		// No shell splits the parameters later, so each one has to become its own argument here.
		for (const FString& Argument : SplitWindowsCommandLine(Parms))
		{
			Command.Argv.emplace_back(TCHAR_TO_UTF8(*Argument));
		}
		return Command;
	}
}
