// The chunk status check over a chunk of many files (2,000 files, 1 GiB in all by default; --files=N and
// --total_mib=M change that) against the fake content server, whose list names every file with its size and MD5, so
// that the check hashes every file. md5sum hashes the same files in the same run; after the runs the check's hashing
// throughput is given as a ratio to md5sum's (the target is at least 0.8). The files are read from the page cache in
// both: md5sum reads them once before the runs.
#include "CoreMinimal.h"
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeFileFolders.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInEngineLoop.h"
#include "Misc/StandInPaths.h"
#include "ScopedTempDir.h"
#include "VandelUploader.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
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

	FTotals Md5sumTotals;
	FTotals CheckTotals;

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
			const long long Count = std::min<long long>(Size - Written, static_cast<long long>(Block.size() * sizeof(uint64_t)));
			Out.write(reinterpret_cast<const char*>(Block.data()), Count);
			Written += Count;
		}
		return static_cast<bool>(Out);
	}

	/** Runs md5sum over the chunk's files (in the chunk folder); its output, or nothing when it failed. */
	std::string RunMd5sum(const FStatusWorld& InWorld)
	{
		std::string Command = "cd '" + InWorld.ChunkDir.string() + "' && md5sum";
		for (const std::string& Path : InWorld.RelativePaths)
		{
			Command += " '" + Path + "'";
		}
		std::string Output;
		FILE* Pipe = popen(Command.c_str(), "r");
		if (!Pipe)
		{
			return {};
		}
		char Buffer[4096];
		for (size_t Read = 0; (Read = fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;)
		{
			Output.append(Buffer, Read);
		}
		return pclose(Pipe) == 0 ? Output : std::string();
	}

	std::unique_ptr<FStatusWorld> BuildWorld()
	{
		auto Built = std::make_unique<FStatusWorld>();
		const std::filesystem::path ProjectDir = Built->Root.GetPath() / "Project";
		Built->ChunkDir = ProjectDir / "Content" / "pet" / ChunkId;
		const long long Total = TotalMiB * 1024 * 1024;
		for (int Index = 0; Index < FileCount; ++Index)
		{
			const std::string Relative = "Folder" + std::to_string(Index % 20) + "/Asset" + std::to_string(Index) + ".uasset";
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
			Store.PutListed(ChunkId, Relative, Line.substr(0, 32), std::filesystem::file_size(Built->ChunkDir / Relative), 1700000000.0);
		}

		FakeContent::FFakeAccountStore& Accounts = Built->Server.Accounts();
		Accounts.AddAccount({.Username = "dev", .Password = "secret"});
		const std::string Cookie = Accounts.IssueCookie("dev");
		std::filesystem::create_directories(ProjectDir / "vandelcache");
		std::ofstream(ProjectDir / "vandelcache" / "cookies.txt") << "127.0.0.1\tFALSE\t/\tFALSE\t0\t" << Accounts.GetCookieName() << "\t" << Cookie << "\n";
		FStandInPaths::SetProjectDir(FString(UTF8_TO_TCHAR(ProjectDir.string().c_str())));
		return Built;
	}

	void BM_Md5sum(benchmark::State& State)
	{
		if (!World->Error.empty())
		{
			State.SkipWithError(World->Error.c_str());
			return;
		}
		for (auto _ : State)
		{
			if (RunMd5sum(*World).empty())
			{
				State.SkipWithError("md5sum failed");
				return;
			}
		}
		State.SetBytesProcessed(State.iterations() * World->TotalBytes);
	}

	/** What one status check answered. */
	struct FCheckOutcome
	{
		bool bDone = false;
		bool bUpToDate = false;
		FString Summary;
	};

	void BM_ChunkStatusCheck(benchmark::State& State)
	{
		if (!World->Error.empty())
		{
			State.SkipWithError(World->Error.c_str());
			return;
		}
		const FString ServerUrl(UTF8_TO_TCHAR(World->Server.GetBaseUrl().c_str()));
		for (auto _ : State)
		{
			// Shared with the callback: a check that answers after the wait has given up must not write into this frame.
			const std::shared_ptr<FCheckOutcome> Outcome = std::make_shared<FCheckOutcome>();
			FVandelUploader::CheckChunkUpToDate(TEXT("61"), ServerUrl, FString(), [Outcome](bool, bool bInUpToDate, const TArray<FString>&, const TArray<FString>&, const FString& InSummary)
			{
				Outcome->bDone = true;
				Outcome->bUpToDate = bInUpToDate;
				Outcome->Summary = InSummary;
			});
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
			while (!Outcome->bDone && std::chrono::steady_clock::now() < Deadline)
			{
				FStandInEngineLoop::PumpGameThread();
				std::this_thread::sleep_for(std::chrono::microseconds(200));
			}
			if (!Outcome->bUpToDate)
			{
				State.SkipWithError(Outcome->bDone ? TCHAR_TO_UTF8(*(TEXT("the check did not find the chunk up to date: ") + Outcome->Summary)) : "the check did not answer");
				return;
			}
		}
		State.SetBytesProcessed(State.iterations() * World->TotalBytes);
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
				FTotals& Totals = Each.benchmark_name().starts_with("BM_Md5sum") ? Md5sumTotals : CheckTotals;
				Totals.Seconds += Each.real_accumulated_time;
				Totals.Iterations += Each.iterations;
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
BENCHMARK(BM_ChunkStatusCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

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
	const double Md5sumSeconds = Md5sumTotals.GetMean();
	const double CheckSeconds = CheckTotals.GetMean();
	if (Md5sumSeconds > 0.0 && CheckSeconds > 0.0)
	{
		const double MiB = static_cast<double>(World->TotalBytes) / (1024.0 * 1024.0);
		std::printf("Status check hashing: %.0f MiB/s; md5sum: %.0f MiB/s; ratio %.2f (target at least 0.80)\n", MiB / CheckSeconds, MiB / Md5sumSeconds, Md5sumSeconds / CheckSeconds);
	}
	World.reset();
	benchmark::Shutdown();
	return 0;
}
