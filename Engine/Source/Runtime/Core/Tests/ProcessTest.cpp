/*
 * Starts real child processes through FPlatformProcess and checks their arguments, exit codes,
 * pipes, folders and termination, with Windows-style paths and command lines on a Linux host. The
 * usual child is FixtureEcho, whose switches choose what it prints, how long it sleeps and which
 * code it ends with. Children that run on after CreateProc are followed through pipes and bounded
 * waits. Desktop launches and process starts also go into records shared by the whole process, so
 * a test either resets a record or counts from its earlier size.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HAL/RecordedLaunches.h"
#include "HAL/RecordedProcessStarts.h"
#include "HAL/StandInClock.h"
#include "HAL/WindowsCommandLine.h"

#include "CoreTestText.h"
#include "FixturePrograms.h"
#include "ScopedProgramsOnPath.h"
#include "ScopedTempDir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
	// Relies on filesystem paths holding narrow characters, as they do on Linux, and takes them as
	// UTF-8.
	FString ToFString(const std::filesystem::path& Path)
	{
		return FString(UTF8_TO_TCHAR(Path.c_str()));
	}

	// Changes the separators only. No drive letter is added, so the process layer has to read
	// \tmp\x as /tmp/x.
	FString ToWindowsPath(const std::filesystem::path& Path)
	{
		return ToFString(Path).Replace(TEXT("/"), TEXT("\\"));
	}

	// Lets whole argument lists be compared and printed as readable text when a test fails.
	std::vector<std::string> ToUtf8(const TArray<FString>& Strings)
	{
		std::vector<std::string> Result;
		for (const FString& String : Strings)
		{
			// The leading :: is needed, because this overload in the unnamed namespace hides the
			// global one that takes a single string.
			Result.push_back(::ToUtf8(String));
		}
		return Result;
	}

	FString FixtureEcho()
	{
		return ToFString(TestSupport::GetFixtureProgram("FixtureEcho"));
	}

	// The fixture prints each argument as "[argument]" on a line of its own.
	FString ArgumentLines(std::initializer_list<const TCHAR*> Arguments)
	{
		FString Lines;
		for (const TCHAR* Argument : Arguments)
		{
			Lines += FString::Printf(TEXT("[%s]\n"), Argument);
		}
		return Lines;
	}

	// Every wait on a child is bounded, so that a broken process layer fails the test instead of hanging it.
	bool WaitUntilEnded(FProcHandle& Handle)
	{
		// At most 1000 waits of 0.01 seconds, so about ten seconds before giving up.
		for (int32 Attempt = 0; Attempt < 1000; ++Attempt)
		{
			if (!FPlatformProcess::IsProcRunning(Handle))
			{
				return true;
			}
			FPlatformProcess::Sleep(0.01f);
		}
		return false;
	}

	// ReadPipe returns at once even when nothing has arrived, so the text is gathered over several
	// tries. This ends at the first newline or after about ten seconds, and returns whatever came
	// by then, possibly nothing.
	FString ReadLineFromPipe(void* ReadPipe)
	{
		FString Text;
		for (int32 Attempt = 0; Attempt < 1000 && !Text.Contains(TEXT("\n")); ++Attempt)
		{
			Text += FPlatformProcess::ReadPipe(ReadPipe);
			FPlatformProcess::Sleep(0.01f);
		}
		return Text.TrimEnd();
	}

	// Gone, or a zombie that nobody reaps (the parent of orphans in a container may not).
	bool HasProcessEnded(int32 Pid)
	{
		std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
		std::string Line;
		if (!std::getline(Stat, Line))
		{
			// Without a readable stat entry the process no longer exists.
			return true;
		}
		// The program name stands in parentheses and may hold spaces or parentheses itself, so the
		// last one marks its end. In "12 (a) b) Z 1" the state letter is two characters further
		// on, after the space.
		const size_t NameEnd = Line.rfind(')');
		return NameEnd != std::string::npos && NameEnd + 2 < Line.size() && Line[NameEnd + 2] == 'Z';
	}

	// Meant for processes known only by their id, for which there is no handle to ask.
	bool WaitUntilProcessEnded(int32 Pid)
	{
		for (int32 Attempt = 0; Attempt < 1000; ++Attempt)
		{
			if (HasProcessEnded(Pid))
			{
				return true;
			}
			FPlatformProcess::Sleep(0.01f);
		}
		return false;
	}
}

TEST(WindowsCommandLine, SplitsAsAWindowsProgramDoes)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		// Blanks alone give no argument, while a pair of quotes standing alone gives an empty one.
		// Inside a quoted part, two quotes in a row stand for one literal quote.
		TArray<FString> Expected;
	};
	// Backslashes are special only in front of a quote: each pair gives one backslash, and a
	// single one left over makes the quote literal. So a\\\"b gives a\"b, while in a\\"b c" the
	// pair gives one backslash and the quote opens a quoted part, giving a\b c. In C:\dir\file.txt
	// they are plain text.
	const FCase Cases[] = {
		{TEXT(""), {}},
		{TEXT(" \t "), {}},
		{TEXT("a b\t\tc "), {TEXT("a"), TEXT("b"), TEXT("c")}},
		{TEXT(R"("a b" c)"), {TEXT("a b"), TEXT("c")}},
		{TEXT(R"(pre"quoted part"post next)"), {TEXT("prequoted partpost"), TEXT("next")}},
		{TEXT(R"(a "" b)"), {TEXT("a"), TEXT(""), TEXT("b")}},
		{TEXT(R"("say ""hi"" now")"), {TEXT(R"(say "hi" now)")}},
		{TEXT(R"(C:\dir\file.txt \\server\share)"), {TEXT(R"(C:\dir\file.txt)"), TEXT(R"(\\server\share)")}},
		{TEXT(R"(a\"b)"), {TEXT(R"(a"b)")}},
		{TEXT(R"(a\\"b c")"), {TEXT(R"(a\b c)")}},
		{TEXT(R"(a\\\"b)"), {TEXT(R"(a\"b)")}},
		{TEXT(R"("C:\Program Files\\" next)"), {TEXT(R"(C:\Program Files\)"), TEXT("next")}},
		{TEXT(R"("D:\pak\pakchunk3-Windows.pak" -Create="D:\my dir\resp.txt" -compress)"),
			{TEXT(R"(D:\pak\pakchunk3-Windows.pak)"), TEXT(R"(-Create=D:\my dir\resp.txt)"), TEXT("-compress")}},
		{TEXT(R"(/c ""C:\cache\restart.bat"")"), {TEXT("/c"), TEXT(R"(C:\cache\restart.bat)")}},
		{TEXT(R"("unterminated to the end)"), {TEXT("unterminated to the end")}},
		{TEXT("Chunk_中文 \"名 字\""), {TEXT("Chunk_中文"), TEXT("名 字")}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(UE::Process::Private::SplitWindowsCommandLine(Case.CommandLine)), ToUtf8(Case.Expected))
			<< ToUtf8(Case.CommandLine);
	}
}

TEST(FPlatformProcess, ExecProcessPassesArgumentsAndCollectsExitCodeAndOutputs)
{
	int32 ReturnCode = 0;
	FString StdOut;
	FString StdErr;
	ASSERT_TRUE(FPlatformProcess::ExecProcess(*FixtureEcho(),
		TEXT(R"(--stderr "went wrong" --args "a b" c\"d Chunk_中文 "")"), &ReturnCode, &StdOut, &StdErr));
	EXPECT_EQ(ReturnCode, 0);
	// The empty last argument has to arrive as well, as a line holding just [].
	EXPECT_EQ(ToUtf8(StdOut), ToUtf8(ArgumentLines({TEXT("a b"), TEXT("c\"d"), TEXT("Chunk_中文"), TEXT("")})));
	EXPECT_EQ(ToUtf8(StdErr), "went wrong\n");

	// Both outputs may be null when only the exit code is wanted.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(*FixtureEcho(), TEXT("--exit 3"), &ReturnCode, nullptr, nullptr));
	EXPECT_EQ(ReturnCode, 3);
}

TEST(FPlatformProcess, ExecProcessReturnsWhenTheChildEndsEvenIfItsChildKeepsTheOutputOpen)
{
	int32 ReturnCode = -1;
	FString StdOut;
	// The sleeper inherits the output and keeps it open, so a call that read up to the end of the
	// output would wait for the sleeper. It has to return once the child itself has ended.
	ASSERT_TRUE(
		FPlatformProcess::ExecProcess(*FixtureEcho(), TEXT("--spawn-sleeper --exit 4"), &ReturnCode, &StdOut, nullptr));
	EXPECT_EQ(ReturnCode, 4);
	// The child prints the sleeper's process id; text that is no number gives 0.
	const int32 SleeperPid = FCString::Atoi(*StdOut);
	// Has to stop the test here, because kill with 0 would signal the whole process group of the
	// test program.
	ASSERT_GT(SleeperPid, 0);
	// The sleeper outlives the child that started it, so the test has to end it.
	kill(SleeperPid, SIGKILL);
}

TEST(FPlatformProcess, ChildReadsItsInputFromAPipeAndWritesItsOutputToAnother)
{
	void* InputRead = nullptr;
	void* InputWrite = nullptr;
	void* OutputRead = nullptr;
	void* OutputWrite = nullptr;
	// True says that the write end stays with this process, which feeds the child. The output pipe
	// uses the default, as its read end is the one that stays here.
	ASSERT_TRUE(FPlatformProcess::CreatePipe(InputRead, InputWrite, true));
	ASSERT_TRUE(FPlatformProcess::CreatePipe(OutputRead, OutputWrite));

	uint32 ProcessId = 0;
	FProcHandle Handle = FPlatformProcess::CreateProc(*FixtureEcho(), TEXT("--stdin --exit 5"), false, true, true,
		&ProcessId, 0, nullptr, OutputWrite, InputRead);
	ASSERT_TRUE(Handle.IsValid());
	EXPECT_GT(ProcessId, 0u);
	FString Written;
	EXPECT_TRUE(FPlatformProcess::WritePipe(InputWrite, TEXT("username=a%20b&password=中"), &Written));
	EXPECT_EQ(ToUtf8(Written), "username=a%20b&password=中");
	// Closing the write end gives the child its end of input. Left open, it would keep a child
	// that reads to the end waiting, and the wait below would run out.
	FPlatformProcess::ClosePipe(InputRead, InputWrite);

	ASSERT_TRUE(WaitUntilEnded(Handle));
	int32 ReturnCode = 0;
	EXPECT_TRUE(FPlatformProcess::GetProcReturnCode(Handle, &ReturnCode));
	EXPECT_EQ(ReturnCode, 5);
	// The output stays in the pipe after the child has ended. Reading this late works for short
	// text only: a long one would fill the pipe and block the child before it could end.
	EXPECT_EQ(ToUtf8(FPlatformProcess::ReadPipe(OutputRead)), "username=a%20b&password=中\n");
	FPlatformProcess::ClosePipe(OutputRead, OutputWrite);
	FPlatformProcess::CloseProc(Handle);
	// CloseProc also resets the handle passed to it.
	EXPECT_FALSE(Handle.IsValid());
}

TEST(FPlatformProcess, ReadPipeKeepsACharacterSplitBetweenReadsWhole)
{
	void* ReadPipe = nullptr;
	void* WritePipe = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(ReadPipe, WritePipe));
	// The three bytes between a and b form the single character 中 in UTF-8. The first write stops
	// after the first of them.
	const uint8 Bytes[] = {'a', 0xE4, 0xB8, 0xAD, 'b'};
	ASSERT_TRUE(FPlatformProcess::WritePipe(WritePipe, Bytes, 2));
	EXPECT_EQ(ToUtf8(FPlatformProcess::ReadPipe(ReadPipe)), "a");
	// The lone first byte is held back, neither returned as a broken character nor dropped.
	EXPECT_EQ(ToUtf8(FPlatformProcess::ReadPipe(ReadPipe)), "");
	// Sends the other two bytes of the character and the b, which complete the byte held back.
	ASSERT_TRUE(FPlatformProcess::WritePipe(WritePipe, Bytes + 2, 3));
	EXPECT_EQ(ToUtf8(FPlatformProcess::ReadPipe(ReadPipe)), "中b");

	TArray<uint8> Raw;
	// False means that nothing was waiting; the call does not block for data.
	EXPECT_FALSE(FPlatformProcess::ReadPipeToArray(ReadPipe, Raw));
	ASSERT_TRUE(FPlatformProcess::WritePipe(WritePipe, Bytes, 5));
	EXPECT_TRUE(FPlatformProcess::ReadPipeToArray(ReadPipe, Raw));
	EXPECT_EQ(Raw, TArray<uint8>(Bytes, 5));
	// Each read replaces what the array held, as the engine's does.
	ASSERT_TRUE(FPlatformProcess::WritePipe(WritePipe, Bytes + 4, 1));
	EXPECT_TRUE(FPlatformProcess::ReadPipeToArray(ReadPipe, Raw));
	EXPECT_EQ(Raw, TArray<uint8>(Bytes + 4, 1));
	// A read that finds nothing still clears the array, so the byte from the read before does not
	// linger.
	EXPECT_FALSE(FPlatformProcess::ReadPipeToArray(ReadPipe, Raw));
	EXPECT_TRUE(Raw.IsEmpty());
	FPlatformProcess::ClosePipe(ReadPipe, WritePipe);
}

TEST(FPlatformProcess, TerminateEndsALongRunningChild)
{
	FProcHandle Handle = FPlatformProcess::CreateProc(*FixtureEcho(), TEXT("--sleep 60"), true, false, false, nullptr,
		0, nullptr, nullptr);
	ASSERT_TRUE(Handle.IsValid());
	EXPECT_TRUE(FPlatformProcess::IsProcRunning(Handle));
	int32 ReturnCode = 0;
	// There is no exit code while the child runs, and the call says so by returning false.
	EXPECT_FALSE(FPlatformProcess::GetProcReturnCode(Handle, &ReturnCode));

	FPlatformProcess::TerminateProc(Handle);
	// The child has to be gone by the time TerminateProc returns, so no wait is needed here.
	EXPECT_FALSE(FPlatformProcess::IsProcRunning(Handle));
	EXPECT_TRUE(FPlatformProcess::GetProcReturnCode(Handle, &ReturnCode));
	// A death by signal is reported the way shells do it, as 128 plus the signal number: 137 for
	// SIGKILL, which is 9.
	EXPECT_EQ(ReturnCode, 128 + SIGKILL);
	FPlatformProcess::CloseProc(Handle);
}

TEST(FPlatformProcess, TerminateWithKillTreeEndsTheProcessesTheChildStarted)
{
	void* ReadPipe = nullptr;
	void* WritePipe = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(ReadPipe, WritePipe));
	FProcHandle Handle = FPlatformProcess::CreateProc(*FixtureEcho(), TEXT("--spawn-sleeper --sleep 60"), false, true,
		true, nullptr, 0, nullptr, WritePipe);
	ASSERT_TRUE(Handle.IsValid());
	// The sleeper is started by the child, so its id can only be learned from what the child
	// prints.
	const int32 SleeperPid = FCString::Atoi(*ReadLineFromPipe(ReadPipe));
	FPlatformProcess::ClosePipe(ReadPipe, WritePipe);
	ASSERT_GT(SleeperPid, 0);
	// Shows that the sleeper is alive first; otherwise its end below would prove nothing.
	EXPECT_FALSE(HasProcessEnded(SleeperPid));

	// True extends the kill to the processes started by the child.
	FPlatformProcess::TerminateProc(Handle, true);
	EXPECT_FALSE(FPlatformProcess::IsProcRunning(Handle));
	// The sleeper is not a child of this process, so its end is polled for instead of being
	// expected at once.
	EXPECT_TRUE(WaitUntilProcessEnded(SleeperPid));
	FPlatformProcess::CloseProc(Handle);
}

TEST(FPlatformProcess, ChildStartsInTheGivenWorkingFolder)
{
	const TestSupport::FScopedTempDir Dir("ProcessCwd");
	void* ReadPipe = nullptr;
	void* WritePipe = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(ReadPipe, WritePipe));
	FProcHandle Handle = FPlatformProcess::CreateProc(*FixtureEcho(), TEXT("--cwd"), true, false, false, nullptr, 0,
		*ToWindowsPath(Dir.GetPath()), WritePipe);
	ASSERT_TRUE(Handle.IsValid());
	// The folder was given with backslashes and has to come back as the ordinary Linux path.
	EXPECT_EQ(ToUtf8(ReadLineFromPipe(ReadPipe)), ToUtf8(ToFString(Dir.GetPath())));
	EXPECT_TRUE(WaitUntilEnded(Handle));
	FPlatformProcess::ClosePipe(ReadPipe, WritePipe);
}

TEST(FPlatformProcess, FindsProgramsNamedTheWindowsWay)
{
	const TestSupport::FScopedProgramsOnPath Programs;
	// Stored without .exe, so the request for probe.exe succeeds only if the ending is dropped in
	// the search.
	Programs.AddProgram("probe", TestSupport::GetFixtureProgram("FixtureEcho"));
	Programs.AddProgram("exact.exe", TestSupport::GetFixtureProgram("FixtureEcho"));
	// A decoy: a search that dropped .exe before trying the full name would run this and print the
	// wrong text.
	Programs.AddScript("exact", "#!/bin/sh\necho wrong program\n");
	Programs.AddScript("plain.exe", "#!/bin/sh\necho found\n");
	// Without the right to execute, the file has to count as not found, although its name matches.
	std::filesystem::permissions(Programs.GetDir() / "plain.exe",
		std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

	struct FCase
	{
		FString Url;
		bool bFound;
	};
	const FCase Cases[] = {
		{TEXT("probe.exe"), true},
		{TEXT("probe"), true},
		{TEXT("exact.exe"), true},
		{ToWindowsPath(Programs.GetDir() / "probe.exe"), true},
		{TEXT("\"") + ToFString(Programs.GetDir() / "probe.exe") + TEXT("\""), true},
		{TEXT("missingprobe.exe"), false},
		{ToFString(Programs.GetDir() / "missingprobe.exe"), false},
		{TEXT("plain.exe"), false},
		{TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		int32 ReturnCode = 0;
		FString StdOut;
		EXPECT_EQ(FPlatformProcess::ExecProcess(*Case.Url, TEXT("--args x"), &ReturnCode, &StdOut, nullptr),
			Case.bFound)
			<< ToUtf8(Case.Url);
		// A failed start has to write -1 over the 0 set above, so that it cannot be mistaken for
		// success.
		EXPECT_EQ(ReturnCode, Case.bFound ? 0 : -1) << ToUtf8(Case.Url);
		EXPECT_EQ(ToUtf8(StdOut), Case.bFound ? "[x]\n" : "") << ToUtf8(Case.Url);
		FProcHandle Handle =
			FPlatformProcess::CreateProc(*Case.Url, TEXT("--exit 0"), false, true, true, nullptr, 0, nullptr, nullptr);
		EXPECT_EQ(Handle.IsValid(), Case.bFound) << ToUtf8(Case.Url);
		// For a program that was not found the handle is invalid, which has to count as not
		// running.
		EXPECT_TRUE(WaitUntilEnded(Handle));
	}
}

TEST(FPlatformProcess, RelativeProgramPathsStartFromTheCurrentFolderNotTheWorkingFolder)
{
	const TestSupport::FScopedTempDir Current("ProcessCurrent");
	const TestSupport::FScopedTempDir Working("ProcessWorking");
	std::filesystem::create_directory(Current.GetPath() / "tools");
	// The link has no .exe, so the relative path below also needs its ending dropped.
	std::filesystem::create_symlink(TestSupport::GetFixtureProgram("FixtureEcho"),
		Current.GetPath() / "tools" / "probe");
	void* ReadPipe = nullptr;
	void* WritePipe = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(ReadPipe, WritePipe));

	const std::filesystem::path OldCurrent = std::filesystem::current_path();
	// The current folder belongs to the whole process, so it is changed only around the call that
	// depends on it.
	std::filesystem::current_path(Current.GetPath());
	FProcHandle Handle = FPlatformProcess::CreateProc(TEXT("tools\\probe.exe"), TEXT("--cwd"), false, true, true,
		nullptr, 0, *ToFString(Working.GetPath()), WritePipe);
	// Put back before the first check that can leave the test early, or later tests would run in a
	// folder that is about to be removed.
	std::filesystem::current_path(OldCurrent);
	ASSERT_TRUE(Handle.IsValid());
	// The child was found below one folder and runs in the other, so the two are not mixed up.
	EXPECT_EQ(ToUtf8(ReadLineFromPipe(ReadPipe)), Working.GetPath().string());
	EXPECT_TRUE(WaitUntilEnded(Handle));
	FPlatformProcess::ClosePipe(ReadPipe, WritePipe);
}

TEST(FPlatformProcess, RunsBatchFilesThroughTheCommandInterpreterOnPath)
{
	const TestSupport::FScopedProgramsOnPath Programs;
	const TestSupport::FScopedTempDir Dir("BatchDir");
	const std::filesystem::path BatchFile = Dir.GetPath() / "pack 3.bat";
	std::ofstream(BatchFile) << "@echo off\r\n";
	const FString Parms = TEXT(R"(-chunkid=3 "two words")");

	// Before a cmd program is added below, a batch file has nothing to run it, and the start has
	// to fail.
	EXPECT_FALSE(FPlatformProcess::CreateProc(*ToWindowsPath(BatchFile), *Parms, true, false, false, nullptr, 0,
		nullptr, nullptr)
			.IsValid());

	Programs.AddProgram("cmd", TestSupport::GetFixtureProgram("FixtureEcho"));
	// Prints its arguments in the fixture's bracketed form, so ArgumentLines can describe this
	// output too.
	Programs.AddScript("cmd.exe", "#!/bin/sh\nfor Argument in \"$@\"; do echo \"[$Argument]\"; done\n");
	int32 ReturnCode = -1;
	FString StdOut;
	ASSERT_TRUE(FPlatformProcess::ExecProcess(*ToWindowsPath(BatchFile), *Parms, &ReturnCode, &StdOut, nullptr));
	EXPECT_EQ(ReturnCode, 0);
	// The interpreter gets /c and then the batch file. The path contains a space but arrives as
	// one argument in its Linux form, and the parameters follow already split.
	EXPECT_EQ(ToUtf8(StdOut),
		ToUtf8(ArgumentLines({TEXT("/c"), *ToFString(BatchFile), TEXT("-chunkid=3"), TEXT("two words")})));
}

TEST(FPlatformProcess, DesktopLaunchesAreRecordedNotPerformed)
{
	FRecordedLaunches::Reset();
	// Filled beforehand to show that a successful launch clears it.
	FString Error = TEXT("stale");
	FPlatformProcess::LaunchURL(TEXT("https://example.com/help"), TEXT("page=1"), &Error);
	FPlatformProcess::ExploreFolder(TEXT("D:\\Project\\Content\\Movies"));
	EXPECT_TRUE(
		FPlatformProcess::LaunchFileInDefaultExternalApplication(TEXT("/tmp/list.txt"), nullptr, ELaunchVerb::Edit));

	EXPECT_TRUE(Error.IsEmpty());
	const TArray<FRecordedLaunch> Launches = FRecordedLaunches::Get();
	ASSERT_EQ(Launches.Num(), 3);
	EXPECT_EQ(Launches[0].Kind, ERecordedLaunchKind::URL);
	EXPECT_EQ(ToUtf8(Launches[0].Target), "https://example.com/help");
	EXPECT_EQ(ToUtf8(Launches[0].Parms), "page=1");
	EXPECT_EQ(Launches[1].Kind, ERecordedLaunchKind::Folder);
	EXPECT_EQ(ToUtf8(Launches[1].Target), "D:\\Project\\Content\\Movies");
	EXPECT_EQ(Launches[2].Kind, ERecordedLaunchKind::File);
	EXPECT_EQ(Launches[2].Verb, ELaunchVerb::Edit);
	FRecordedLaunches::Reset();
	EXPECT_TRUE(FRecordedLaunches::Get().IsEmpty());
}

TEST(FPlatformProcess, ProcessStartsAreRecordedWhetherOrNotTheProgramRuns)
{
	// The record may already hold starts from other tests and is not reset here, so the two new
	// entries are found at Before and Before + 1.
	const int32 Before = FRecordedProcessStarts::Get().Num();
	FProcHandle Started =
		FPlatformProcess::CreateProc(*FixtureEcho(), TEXT("--exit 0"), false, true, true, nullptr, 0, nullptr, nullptr);
	FProcHandle Missing = FPlatformProcess::CreateProc(TEXT("no-such-program.exe"), TEXT("a \"b\""), true, false, false,
		nullptr, 0, nullptr, nullptr);

	EXPECT_TRUE(Started.IsValid());
	EXPECT_FALSE(Missing.IsValid());
	const TArray<FRecordedProcessStart> Starts = FRecordedProcessStarts::Get();
	ASSERT_EQ(Starts.Num(), Before + 2);
	EXPECT_EQ(Starts[Before].Program, FixtureEcho());
	EXPECT_EQ(ToUtf8(Starts[Before].Parms), "--exit 0");
	// The record keeps the program and parameters as they were passed, with the quotes
	// unprocessed, even though no process came of it.
	EXPECT_EQ(ToUtf8(Starts[Before + 1].Program), "no-such-program.exe");
	EXPECT_EQ(ToUtf8(Starts[Before + 1].Parms), "a \"b\"");
	ASSERT_TRUE(WaitUntilEnded(Started));
	FPlatformProcess::CloseProc(Started);
}

TEST(FPlatformProcess, SleepOnTheGameThreadAlsoMovesTheManualClock)
{
	// The clock moves by the sleep alone, so an exact time can be expected: 100 plus 0.25. As 0.25
	// is exact in binary, passing it as a float adds no error.
	const FScopedManualClock Clock(100.0);
	FPlatformProcess::Sleep(0.25f);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 100.25);
	FPlatformProcess::Sleep(0.0f);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 100.25);
}
