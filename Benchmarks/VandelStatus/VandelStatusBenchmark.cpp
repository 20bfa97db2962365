// The chunk status check, a download sync and an upload sync over a chunk of many files (2,000 files, 1 GiB in all by
// default; --files=N and --total_mib=M change that) against the fake content server, whose list names every file with
// its size and MD5, so that all three hash every file. md5sum (started directly, no shell) hashes the same files in
// the same run, as one process and as one process per core; after the runs each one's hashing throughput is given as a
// ratio to both (targets at least 3 and 0.7 on 8 cores), with the longest single hold of the game thread during it,
// its start call included (target under 20 ms), and the program's peak memory. The files are read from the page cache
// in all of them: md5sum reads them once before the runs.
#include "CoreMinimal.h"
#include "BenchmarkFailure.h"
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeFileFolders.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInEngineLoop.h"
#include "Misc/StandInPaths.h"
#include "ScopedTempDir.h"
#include "VandelUploader.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	const char* const ChunkId = "61";

	int FileCount = 2000;
	long long TotalMiB = 1024;

	/** The project, its chunk of files and the server that lists them; built once for every run. */
	struct FStatusWorld
	{
		TestSupport::FScopedTempDir Root{"VandelStatusBench"};
		FakeContent::FFakeContentServer Server;
		std::filesystem::path ChunkDir;
		std::vector<std::string> RelativePaths;
		long long TotalBytes = 0;
		std::string Error;
	};

	std::unique_ptr<FStatusWorld> World;

	/** Real time and iterations of all runs (repetitions included) of one benchmark. */
	struct FTotals
	{
		double Seconds = 0.0;
		long long Iterations = 0;

		double GetMean() const { return Iterations > 0 ? Seconds / static_cast<double>(Iterations) : 0.0; }
	};

	/** Per benchmark name: its runs' totals and its longest game-thread pump in seconds. */
	std::map<std::string, FTotals> Totals;
	std::map<std::string, double> LongestStall;

	/** Fills the file with pseudo-random bytes (xorshift), so that nothing compresses or repeats. */
	bool WriteFile(const std::filesystem::path& Path, long long Size, uint64_t Seed)
	{
		std::vector<uint64_t> Block(1 << 16);
		std::ofstream Out(Path, std::ios::binary);
		uint64_t State = Seed * 0x9E3779B97F4A7C15ull + 1;
		for (long long Written = 0; Written < Size && Out;)
		{
			for (uint64_t& Word : Block)
			{
				State ^= State << 13;
				State ^= State >> 7;
				State ^= State << 17;
				Word = State;
			}
			const long long Count =
				std::min<long long>(Size - Written, static_cast<long long>(Block.size() * sizeof(uint64_t)));
			Out.write(reinterpret_cast<const char*>(Block.data()), Count);
			Written += Count;
		}
		return static_cast<bool>(Out);
	}

	/** Starts md5sum over the chunk's files [Begin, End), started directly, writing into OutputFd; 0 when it failed. */
	pid_t StartMd5sum(const FStatusWorld& InWorld, size_t Begin, size_t End, int OutputFd, int CloseFd = -1)
	{
		std::vector<std::string> Words{"md5sum"};
		for (size_t Index = Begin; Index < End; ++Index)
		{
			Words.push_back((InWorld.ChunkDir / InWorld.RelativePaths[Index]).string());
		}
		std::vector<char*> Argv;
		for (std::string& Word : Words)
		{
			Argv.push_back(Word.data());
		}
		Argv.push_back(nullptr);
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, OutputFd, STDOUT_FILENO);
		if (CloseFd >= 0)
		{
			posix_spawn_file_actions_addclose(&Actions, CloseFd);
		}
		pid_t Child = 0;
		const bool bStarted = posix_spawnp(&Child, "md5sum", &Actions, nullptr, Argv.data(), environ) == 0;
		posix_spawn_file_actions_destroy(&Actions);
		return bStarted ? Child : 0;
	}

	bool WaitForMd5sum(pid_t Child)
	{
		int Status = -1;
		return Child > 0 && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
	}

	/** Runs one md5sum over all the chunk's files (in the chunk folder); its output, or nothing when it failed. */
	std::string RunMd5sum(const FStatusWorld& InWorld)
	{
		int Pipe[2];
		if (pipe(Pipe) != 0)
		{
			return {};
		}
		const pid_t Child = StartMd5sum(InWorld, 0, InWorld.RelativePaths.size(), Pipe[1], Pipe[0]);
		close(Pipe[1]);
		std::string Output;
		char Buffer[65536];
		for (ssize_t Read = 0; Child > 0 && (Read = read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
		{
			Output.append(Buffer, static_cast<size_t>(Read));
		}
		close(Pipe[0]);
		return WaitForMd5sum(Child) ? Output : std::string();
	}

	/** Runs md5sum as one process per core, each over its share of the files at the same time; false when one failed. */
	bool RunMd5sumProcesses(const FStatusWorld& InWorld, size_t Processes)
	{
		const int Null = open("/dev/null", O_WRONLY | O_CLOEXEC);
		if (Null < 0)
		{
			return false;
		}
		const size_t Count = InWorld.RelativePaths.size();
		std::vector<pid_t> Children;
		for (size_t Index = 0; Index < Processes; ++Index)
		{
			const size_t Begin = Count * Index / Processes;
			const size_t End = Count * (Index + 1) / Processes;
			if (Begin < End)
			{
				Children.push_back(StartMd5sum(InWorld, Begin, End, Null));
			}
		}
		close(Null);
		bool bAllOk = true;
		for (const pid_t Child : Children)
		{
			bAllOk = WaitForMd5sum(Child) && bAllOk;
		}
		return bAllOk;
	}

	std::unique_ptr<FStatusWorld> BuildWorld()
	{
		auto Built = std::make_unique<FStatusWorld>();
		const std::filesystem::path ProjectDir = Built->Root.GetPath() / "Project";
		Built->ChunkDir = ProjectDir / "Content" / "pet" / ChunkId;
		const long long Total = TotalMiB * 1024 * 1024;
		for (int Index = 0; Index < FileCount; ++Index)
		{
			const std::string Relative =
				"Folder" + std::to_string(Index % 20) + "/Asset" + std::to_string(Index) + ".uasset";
			const long long Size = Total / FileCount + (Index < Total % FileCount ? 1 : 0);
			std::filesystem::create_directories((Built->ChunkDir / Relative).parent_path());
			if (!WriteFile(Built->ChunkDir / Relative, Size, static_cast<uint64_t>(Index)))
			{
				Built->Error = "cannot write the chunk's files";
				return Built;
			}
			Built->RelativePaths.push_back(Relative);
			Built->TotalBytes += Size;
		}

		// md5sum's first pass fills the page cache and gives the server's list.
		const std::string Sums = RunMd5sum(*Built);
		if (Sums.empty() || !Built->Server.Start())
		{
			Built->Error = Sums.empty() ? "md5sum failed" : "the fake content server did not start";
			return Built;
		}
		FakeContent::FFakeChunkSourceStore& Store = Built->Server.GetState<FakeContent::FFakeChunkSourceStore>();
		size_t Start = 0;
		for (size_t Index = 0; Index < Built->RelativePaths.size(); ++Index)
		{
			const size_t End = Sums.find('\n', Start);
			const std::string Line = Sums.substr(Start, End - Start);
			Start = End + 1;
			const std::string& Relative = Built->RelativePaths[Index];
			Store.PutListed(ChunkId, Relative, Line.substr(0, 32),
				std::filesystem::file_size(Built->ChunkDir / Relative), 1700000000.0);
		}

		FakeContent::FFakeAccountStore& Accounts = Built->Server.Accounts();
		Accounts.AddAccount({.Username = "dev", .Password = "secret"});
		const std::string Cookie = Accounts.IssueCookie("dev");
		std::filesystem::create_directories(ProjectDir / "vandelcache");
		std::ofstream(ProjectDir / "vandelcache" / "cookies.txt")
			<< "127.0.0.1\tFALSE\t/\tFALSE\t0\t" << Accounts.GetCookieName() << "\t" << Cookie << "\n";
		FStandInPaths::SetProjectDir(FString(UTF8_TO_TCHAR(ProjectDir.string().c_str())));
		// The module sends its session cookie only to the configured server, whose address it reads on first use.
		if (!GConfig)
		{
			FConfigCacheIni::InitializeConfigSystem();
		}
		GConfig->SetString(TEXT("Vandel"), TEXT("ServerBaseUrl"), UTF8_TO_TCHAR(Built->Server.GetBaseUrl().c_str()),
			GEngineIni);
		return Built;
	}

	void BM_Md5sum(benchmark::State& State)
	{
		if (!World->Error.empty())
		{
			BenchmarkFailure::Fail(State, World->Error.c_str());
			return;
		}
		for (auto _ : State)
		{
			if (RunMd5sum(*World).empty())
			{
				BenchmarkFailure::Fail(State, "md5sum failed");
				return;
			}
		}
		State.SetBytesProcessed(State.iterations() * World->TotalBytes);
	}

	/** Runs the call on the game thread as the editor would, counting its time as one hold of Name. */
	void TimeGameThreadCall(const std::string& Name, const std::function<void()>& Call)
	{
		const auto Before = std::chrono::steady_clock::now();
		Call();
		double& Longest = LongestStall[Name];
		Longest = std::max(Longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - Before).count());
	}

	/**
	 * Pumps the game thread until Done or five minutes have passed, each pump one hold of Name: the longest the editor
	 * would have been held.
	 */
	void PumpUntil(const std::string& Name, const std::function<bool()>& Done)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
		while (!Done() && std::chrono::steady_clock::now() < Deadline)
		{
			TimeGameThreadCall(Name, []() { FStandInEngineLoop::PumpGameThread(); });
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
	}

	/** What one check or sync answered. */
	struct FOutcome
	{
		bool bDone = false;
		bool bUpToDate = false;
		FString Summary;
	};

	/** md5sum as many processes as the machine has cores: what the machine can hash at most. */
	void BM_Md5sumProcesses(benchmark::State& State)
	{
		if (!World->Error.empty())
		{
			BenchmarkFailure::Fail(State, World->Error.c_str());
			return;
		}
		for (auto _ : State)
		{
			if (!RunMd5sumProcesses(*World, std::max(1u, std::thread::hardware_concurrency())))
			{
				BenchmarkFailure::Fail(State, "md5sum failed");
				return;
			}
		}
		State.SetBytesProcessed(State.iterations() * World->TotalBytes);
	}

	void BM_ChunkStatusCheck(benchmark::State& State)
	{
		if (!World->Error.empty())
		{
			BenchmarkFailure::Fail(State, World->Error.c_str());
			return;
		}
		const FString ServerUrl(UTF8_TO_TCHAR(World->Server.GetBaseUrl().c_str()));
		for (auto _ : State)
		{
			// Shared with the callback: a check that answers after the wait has given up must not write into this frame.
			const std::shared_ptr<FOutcome> Outcome = std::make_shared<FOutcome>();
			TimeGameThreadCall("BM_ChunkStatusCheck", [&]()
			{
				FVandelUploader::CheckChunkUpToDate(TEXT("61"), ServerUrl, FString(),
					[Outcome](bool, bool bInUpToDate, const TArray<FString>&, const TArray<FString>&,
						const FString& InSummary)
				{
					Outcome->bDone = true;
					Outcome->bUpToDate = bInUpToDate;
					Outcome->Summary = InSummary;
				});
			});
			PumpUntil("BM_ChunkStatusCheck", [&Outcome]() { return Outcome->bDone; });
			if (!Outcome->bUpToDate)
			{
				BenchmarkFailure::Fail(State,
					Outcome->bDone
						? TCHAR_TO_UTF8(*(TEXT("the check did not find the chunk up to date: ") + Outcome->Summary))
						: "the check did not answer");
				return;
			}
		}
		State.SetBytesProcessed(State.iterations() * World->TotalBytes);
	}

	using FStartSync = void (*)(const FString&, const FString&, const FString&, const FOnVandelTransferDone&,
		const FOnVandelTransferProgress&, const TArray<FString>*);

	/**
	 * Syncs the chunk, which is up to date, with Start until its end says UpToDateText: the list, the hash of every file,
	 * and the end.
	 */
	void RunSync(benchmark::State& State, const std::string& Name, FStartSync Start, const TCHAR* UpToDateText)
	{
		if (!World->Error.empty())
		{
			BenchmarkFailure::Fail(State, World->Error.c_str());
			return;
		}
		const FString ServerUrl(UTF8_TO_TCHAR(World->Server.GetBaseUrl().c_str()));
		for (auto _ : State)
		{
			const std::shared_ptr<FOutcome> Outcome = std::make_shared<FOutcome>();
			TimeGameThreadCall(Name, [&]()
			{
				Start(TEXT("61"), ServerUrl, FString(),
					FOnVandelTransferDone::CreateLambda(
						[Outcome, UpToDateText](bool bOk, const FString&, const FString& Message)
				{
					Outcome->bDone = true;
					Outcome->bUpToDate = bOk && Message.Contains(UpToDateText);
					Outcome->Summary = Message;
				}),
					FOnVandelTransferProgress(), nullptr);
			});
			PumpUntil(Name, [&Outcome]() { return Outcome->bDone; });
			if (!Outcome->bUpToDate)
			{
				BenchmarkFailure::Fail(State,
					Outcome->bDone
						? TCHAR_TO_UTF8(*(TEXT("the sync did not find the chunk up to date: ") + Outcome->Summary))
						: "the sync did not end");
				FVandelUploader::CancelAllTransfers();
				return;
			}
		}
		State.SetBytesProcessed(State.iterations() * World->TotalBytes);
	}

	void BM_DownloadSync(benchmark::State& State)
	{
		RunSync(State, "BM_DownloadSync", &FVandelUploader::DownloadChunkUAssets, TEXT("本地已是最新"));
	}

	/** Every local file is listed with its own MD5, so each is hashed and skipped. */
	void BM_UploadSync(benchmark::State& State)
	{
		RunSync(State, "BM_UploadSync", &FVandelUploader::UploadChunkUAssets, TEXT("已是最新, 无需上传"));
	}

	/** Adds up the real time of each benchmark's runs, for the ratio printed after them. */
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Each : Runs)
			{
				if (Each.error_occurred || Each.iterations == 0 || Each.run_type != Run::RT_Iteration)
				{
					continue;
				}
				FTotals& Run = Totals[Each.run_name.function_name];
				Run.Seconds += Each.real_accumulated_time;
				Run.Iterations += Each.iterations;
			}
		}
	};

	/** Takes this program's own flags out of the command line before Google Benchmark reads it. */
	void ReadOwnFlags(int& ArgumentCount, char** Arguments)
	{
		int Kept = 1;
		for (int Index = 1; Index < ArgumentCount; ++Index)
		{
			const char* Argument = Arguments[Index];
			if (std::strncmp(Argument, "--files=", 8) == 0)
			{
				FileCount = std::max(1, std::atoi(Argument + 8));
			}
			else if (std::strncmp(Argument, "--total_mib=", 12) == 0)
			{
				TotalMiB = std::max(1LL, std::atoll(Argument + 12));
			}
			else
			{
				Arguments[Kept++] = Arguments[Index];
			}
		}
		ArgumentCount = Kept;
	}
}

BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sumProcesses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChunkStatusCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadSync)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int ArgumentCount, char** Arguments)
{
	ReadOwnFlags(ArgumentCount, Arguments);
	benchmark::Initialize(&ArgumentCount, Arguments);
	if (benchmark::ReportUnrecognizedArguments(ArgumentCount, Arguments))
	{
		return 1;
	}
	World = BuildWorld();
	std::printf("Chunk of %d files, %lld bytes in all\n", FileCount, World->TotalBytes);
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	const double Md5sumSeconds = Totals["BM_Md5sum"].GetMean();
	const double ProcessesSeconds = Totals["BM_Md5sumProcesses"].GetMean();
	const double MiB = static_cast<double>(World->TotalBytes) / (1024.0 * 1024.0);
	const unsigned Cores = std::max(1u, std::thread::hardware_concurrency());
	if (Md5sumSeconds > 0.0 && ProcessesSeconds > 0.0)
	{
		std::printf("md5sum: %.0f MiB/s as one process, %.0f MiB/s as %u processes\n", MiB / Md5sumSeconds,
			MiB / ProcessesSeconds, Cores);
	}
	for (const char* Name : {"BM_ChunkStatusCheck", "BM_DownloadSync", "BM_UploadSync"})
	{
		const double Seconds = Totals[Name].GetMean();
		if (Md5sumSeconds > 0.0 && ProcessesSeconds > 0.0 && Seconds > 0.0)
		{
			std::printf(
				"%s hashing: %.0f MiB/s; ratio %.2f to one md5sum (target at least 3 on 8 cores), %.2f to %u md5sum processes (target at least 0.70); longest game-thread stall %.1f ms (target under 20)\n",
				Name, MiB / Seconds, Md5sumSeconds / Seconds, ProcessesSeconds / Seconds, Cores,
				LongestStall[Name] * 1000.0);
		}
	}
	// The files are read in chunks: the peak stays the same whatever the size of the chunk's files.
	rusage Usage = {};
	getrusage(RUSAGE_SELF, &Usage);
	std::printf("peak resident memory: %.1f MiB (files streamed: flat with the chunk's size)\n",
		static_cast<double>(Usage.ru_maxrss) / 1024.0);
	World.reset();
	benchmark::Shutdown();
	return BenchmarkFailure::GetExitCode();
}
