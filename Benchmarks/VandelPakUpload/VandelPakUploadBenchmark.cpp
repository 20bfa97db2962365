// Upload of one packaged pak over loopback: the plug-in's FVandelUploader::UploadChunk against the machine's curl
// sending the same file to the same endpoint in the same run, once into the fake content server (a process of its
// own, as in the plug-in's tests, which stores the pak on disk) and once into a sink that reads and discards it, so
// that the second pair measures the clients alone. Each pak size (default 256 and 1024 MiB, --pak_mib=N[,N...] to
// choose) is generated in a temporary project. After the runs the plug-in's throughput is given as a ratio to curl's
// on each receiver (target on the sink: at least 1.0), with the process's peak memory after each size (target: it
// does not grow with the pak, whose bytes are streamed from disk). The fake content server is the configured server,
// so the session cookie goes to it; the sink, which checks no cookie, gets the upload without it. An upload that fails
// fails its benchmark, and the program then exits non-zero.
#include "CoreMinimal.h"
#include "BenchmarkFailure.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Misc/StandInEngineLoop.h"
#include "Misc/StandInPaths.h"
#include "VandelUploader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	const TCHAR* const ChunkId = TEXT("61");
	const TCHAR* const PakFileName = TEXT("pakchunk61-Windows.pak");
	const char* const UploadPath = "/admin/developer/confirm-overwrite";

	std::string ToStd(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	double GetPeakMemoryMiB()
	{
		struct rusage Usage = {};
		getrusage(RUSAGE_SELF, &Usage);
		return static_cast<double>(Usage.ru_maxrss) / 1024.0;
	}

	/** This process's environment with Name set to Value. */
	std::vector<std::string> GetEnvironmentWith(const std::string& Name, const std::string& Value)
	{
		std::vector<std::string> Environment;
		for (char** Entry = environ; *Entry; ++Entry)
		{
			if (std::strncmp(*Entry, (Name + "=").c_str(), Name.size() + 1) != 0)
			{
				Environment.emplace_back(*Entry);
			}
		}
		Environment.push_back(Name + "=" + Value);
		return Environment;
	}

	/** A child process with its standard input and output as pipes; ends when its input is closed. */
	class FChildProcess
	{
	public:
		explicit FChildProcess(const std::vector<std::string>& Arguments, std::vector<std::string> Environment = {})
		{
			int Input[2];
			int Output[2];
			if (pipe2(Input, O_CLOEXEC) != 0 || pipe2(Output, O_CLOEXEC) != 0)
			{
				throw std::runtime_error("no pipes");
			}
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, Input[0], STDIN_FILENO);
			posix_spawn_file_actions_adddup2(&Actions, Output[1], STDOUT_FILENO);
			std::vector<char*> Argv;
			for (const std::string& Argument : Arguments)
			{
				Argv.push_back(const_cast<char*>(Argument.c_str()));
			}
			Argv.push_back(nullptr);
			std::vector<char*> Envp;
			for (std::string& Entry : Environment)
			{
				Envp.push_back(Entry.data());
			}
			Envp.push_back(nullptr);
			const int Error = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(),
				Environment.empty() ? environ : Envp.data());
			posix_spawn_file_actions_destroy(&Actions);
			close(Input[0]);
			close(Output[1]);
			InputFd = Input[1];
			OutputStream = fdopen(Output[0], "r");
			if (Error != 0)
			{
				throw std::runtime_error("cannot start " + Arguments[0]);
			}
		}

		~FChildProcess()
		{
			CloseInput();
			if (OutputStream)
			{
				fclose(OutputStream);
			}
			Wait();
		}

		void WriteLine(const std::string& Line)
		{
			const std::string Text = Line + "\n";
			if (write(InputFd, Text.data(), Text.size()) != static_cast<ssize_t>(Text.size()))
			{
				throw std::runtime_error("the child does not read its input");
			}
		}

		std::string ReadAll()
		{
			std::string Text;
			char Buffer[4096];
			size_t Read = 0;
			while ((Read = fread(Buffer, 1, sizeof(Buffer), OutputStream)) > 0)
			{
				Text.append(Buffer, Read);
			}
			return Text;
		}

		std::string ReadLine()
		{
			std::string Line;
			for (int Char = fgetc(OutputStream); Char != EOF && Char != '\n'; Char = fgetc(OutputStream))
			{
				Line += static_cast<char>(Char);
			}
			return Line;
		}

		void CloseInput()
		{
			if (InputFd >= 0)
			{
				close(InputFd);
				InputFd = -1;
			}
		}

		int Wait()
		{
			int Status = 0;
			if (Pid > 0 && waitpid(Pid, &Status, 0) == Pid)
			{
				Pid = 0;
				ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
			}
			return ExitCode;
		}

	private:
		pid_t Pid = 0;
		int InputFd = -1;
		FILE* OutputStream = nullptr;
		int ExitCode = -1;
	};

	/** The exit code of a program run to its end, and what it wrote. */
	int RunProgram(const std::vector<std::string>& Arguments, std::string& OutText)
	{
		FChildProcess Child(Arguments);
		Child.CloseInput();
		OutText = Child.ReadAll();
		return Child.Wait();
	}

	/** Where an upload goes. */
	enum class EReceiver
	{
		FakeServer,
		Sink,
	};

	/** The first line of a receiver process: its loopback address, or an exception when it did not start. */
	std::string ReadStartedUrl(FChildProcess& Receiver, const char* What)
	{
		const nlohmann::json Started = nlohmann::json::parse(Receiver.ReadLine(), nullptr, false);
		if (!Started.is_object() || !Started.value("ok", false))
		{
			throw std::runtime_error(std::string(What) + " did not start");
		}
		return "http://127.0.0.1:" + std::to_string(Started.at("port").get<int>());
	}

	/**
	 * A temporary project with a signed-in cookie jar, the fake content server process and the discarding sink. The
	 * server is made fresh before every upload, so the paks it stored (on disk) go away between runs.
	 */
	class FUploadWorld
	{
	public:
		FUploadWorld()
			: RootDir(FPaths::CreateTempFilename(FPlatformProcess::UserTempDir(), TEXT("VandelPakUploadBenchmark-"),
				  TEXT("")))
			// The server stores the pak in memory-backed temporary files where the machine has them: this measures the
			// network path, not how fast the disk takes a gigabyte.
			, Server({ToStd(FPaths::Combine(FPaths::BaseDir(), TEXT("FakeContentServerProcess")))},
				  IFileManager::Get().DirectoryExists(TEXT("/dev/shm")) ? GetEnvironmentWith("TMPDIR", "/dev/shm")
																		: std::vector<std::string>())
			, Sink({ToStd(FPaths::Combine(FPaths::BaseDir(), TEXT("VandelUploadSink")))})
		{
			const FString ProjectDir = FPaths::Combine(RootDir, TEXT("Project"));
			IFileManager::Get().MakeDirectory(*FPaths::Combine(ProjectDir, TEXT("vandelcache")), true);
			FStandInPaths::SetProjectDir(ProjectDir);
			BaseUrl = ReadStartedUrl(Server, "the fake content server");
			SinkUrl = ReadStartedUrl(Sink, "the discarding sink");
			// The module sends its session cookie only to the configured server, whose address it reads on first use.
			if (!GConfig)
			{
				FConfigCacheIni::InitializeConfigSystem();
			}
			GConfig->SetString(TEXT("Vandel"), TEXT("ServerBaseUrl"), UTF8_TO_TCHAR(BaseUrl.c_str()), GEngineIni);
			CookieJar = ToStd(FPaths::Combine(ProjectDir, TEXT("vandelcache"), TEXT("cookies.txt")));
			PakPath = ToStd(FPaths::Combine(ProjectDir, TEXT("vandelcache"), TEXT("Paks"), ChunkId, PakFileName));
		}

		~FUploadWorld() { IFileManager::Get().DeleteDirectory(*RootDir, false, true); }

		/** Writes a pak of MiB mebibytes of random bytes, a block at a time. */
		void WritePak(int64 MiB)
		{
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(FString(PakPath.c_str())), true);
			std::ofstream File(PakPath, std::ios::binary | std::ios::trunc);
			std::mt19937_64 Random(MiB);
			std::vector<uint64_t> Block(1024 * 1024 / sizeof(uint64_t));
			for (int64 Index = 0; Index < MiB; ++Index)
			{
				for (uint64_t& Word : Block)
				{
					Word = Random();
				}
				File.write(reinterpret_cast<const char*>(Block.data()),
					static_cast<std::streamsize>(Block.size() * sizeof(uint64_t)));
			}
			if (!File.flush())
			{
				throw std::runtime_error("the pak could not be written");
			}
		}

		/** A fresh server with the account, a signed-in cookie jar and no pak on record (so no overwrite question). */
		void FreshServer()
		{
			Command({{"command", "reset"}});
			Command({{"command", "add_account"}, {"username", "bench"}, {"password", "bench-pw"},
				{"managed_chunk_ids", ToStd(ChunkId)}});
			Command({{"command", "set_fault"}, {"path", "/admin/developer/check-file-exists"}, {"status", 200},
				{"body", "{\"exists\": false}"}});
			std::string Output;
			if (RunProgram({"curl", "-s", "-S", "--max-time", "30", "-o", "/dev/null", "-c", CookieJar, "-d",
							   "username=bench&password=bench-pw", BaseUrl + "/admin/login"},
					Output)
				!= 0)
			{
				throw std::runtime_error("curl could not sign in");
			}
		}

		const std::string& GetUrl(EReceiver Receiver) const { return Receiver == EReceiver::Sink ? SinkUrl : BaseUrl; }

		/** The plug-in's upload, pumping the game thread until its done callback; empty, or why it failed. */
		std::string UploadWithVandel(EReceiver Receiver)
		{
			struct FOutcome
			{
				bool bDone = false;
				bool bOk = false;
				std::string Message;
			};
			const TSharedRef<FOutcome> Outcome = MakeShared<FOutcome>();
			FVandelUploader::UploadChunk(ChunkId, FString(GetUrl(Receiver).c_str()), FString(),
				FOnVandelTransferDone::CreateLambda(
					[Outcome](bool bOk, const FString&, const FString& Message)
			{
				Outcome->bDone = true;
				Outcome->bOk = bOk;
				Outcome->Message = ToStd(Message);
			}),
				FOnVandelTransferProgress());
			FStandInEngineLoop::RunUntil([&Outcome]() { return Outcome->bDone; }, 600.0, 0.001f);
			if (Outcome->bOk)
			{
				return {};
			}
			return "the Vandel upload failed: " + (Outcome->bDone ? Outcome->Message : std::string("no answer"));
		}

		/** The same multipart form posted by curl with the same headers; empty, or why it failed. */
		std::string UploadWithCurl(EReceiver Receiver)
		{
			std::string Status;
			const int ExitCode =
				RunProgram({"curl", "-s", "-S", "--max-time", "600", "-o", "/dev/null", "-w", "%{http_code}", "-b",
							   CookieJar, "-H", "X-Requested-With: XMLHttpRequest", "-H", "Expect:", "-F",
							   "filename=" + ToStd(PakFileName), "-F", "chunk_id=" + ToStd(ChunkId), "-F",
							   "pak_file=@" + PakPath + ";type=application/octet-stream",
							   GetUrl(Receiver) + UploadPath},
					Status);
			if (ExitCode == 0 && Status == "200")
			{
				return {};
			}
			return "the curl upload failed: exit code " + std::to_string(ExitCode) + ", HTTP status " + Status;
		}

	private:
		nlohmann::json Command(const nlohmann::json& Line)
		{
			Server.WriteLine(Line.dump());
			const nlohmann::json Reply = nlohmann::json::parse(Server.ReadLine(), nullptr, false);
			if (!Reply.is_object() || !Reply.value("ok", false))
			{
				throw std::runtime_error("the server refused " + Line.dump());
			}
			return Reply;
		}

		FString RootDir;
		FChildProcess Server;
		FChildProcess Sink;
		std::string BaseUrl;
		std::string SinkUrl;
		std::string CookieJar;
		std::string PakPath;
	};

	/** Bytes per second of both clients into one receiver. */
	struct FClientRates
	{
		double Vandel = 0.0;
		double Curl = 0.0;
	};

	struct FSizeResult
	{
		std::map<EReceiver, FClientRates> Rates;
		double PeakMemoryMiB = 0.0;
	};

	FUploadWorld* World = nullptr;
	std::map<int64, FSizeResult> Results;
	double PeakMemoryBeforeUploadsMiB = 0.0;

	template <typename UploadType>
	double TimeUploads(benchmark::State& State, int64 MiB, UploadType Upload)
	{
		double Seconds = 0.0;
		for (auto _ : State)
		{
			State.PauseTiming();
			World->FreshServer();
			State.ResumeTiming();
			const auto Start = std::chrono::steady_clock::now();
			const std::string Failure = Upload();
			if (!Failure.empty())
			{
				BenchmarkFailure::Fail(State, Failure);
				return 0.0;
			}
			Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		}
		const double Bytes = static_cast<double>(MiB) * 1024.0 * 1024.0 * static_cast<double>(State.iterations());
		State.SetBytesProcessed(static_cast<int64_t>(Bytes));
		return Seconds > 0.0 ? Bytes / Seconds : 0.0;
	}

	/** Arguments: the pak size in MiB, the receiver. */
	void BM_PakUpload_Vandel(benchmark::State& State)
	{
		const int64 MiB = State.range(0);
		const EReceiver Receiver = static_cast<EReceiver>(State.range(1));
		World->WritePak(MiB);
		Results[MiB].Rates[Receiver].Vandel =
			TimeUploads(State, MiB, [Receiver]() { return World->UploadWithVandel(Receiver); });
		Results[MiB].PeakMemoryMiB = GetPeakMemoryMiB();
		State.counters["peak_rss_MiB"] = Results[MiB].PeakMemoryMiB;
	}

	// Runs right after the plug-in's upload of the same size to the same receiver, on the same file.
	void BM_PakUpload_Curl(benchmark::State& State)
	{
		const int64 MiB = State.range(0);
		const EReceiver Receiver = static_cast<EReceiver>(State.range(1));
		Results[MiB].Rates[Receiver].Curl =
			TimeUploads(State, MiB, [Receiver]() { return World->UploadWithCurl(Receiver); });
	}

	/** Takes --pak_mib=N[,N...] out of the arguments; the sizes in MiB, smallest first. */
	std::vector<int64> TakePakSizes(int& ArgC, char** ArgV)
	{
		std::vector<int64> Sizes = {256, 1024};
		const std::string Flag = "--pak_mib=";
		for (int Index = 1; Index < ArgC; ++Index)
		{
			if (std::strncmp(ArgV[Index], Flag.c_str(), Flag.size()) != 0)
			{
				continue;
			}
			Sizes.clear();
			std::stringstream List(ArgV[Index] + Flag.size());
			for (std::string Size; std::getline(List, Size, ',');)
			{
				Sizes.push_back(std::stoll(Size));
			}
			std::copy(ArgV + Index + 1, ArgV + ArgC, ArgV + Index);
			--ArgC;
			break;
		}
		std::sort(Sizes.begin(), Sizes.end());
		return Sizes;
	}

	/** One receiver's figures: both clients' rates and their ratio, or that an upload into it failed. */
	std::string FormatRates(const char* ReceiverName, const FClientRates& Rates)
	{
		constexpr double MiBytes = 1024.0 * 1024.0;
		char Text[160];
		if (Rates.Vandel <= 0.0 || Rates.Curl <= 0.0)
		{
			std::snprintf(Text, sizeof(Text), "%s: an upload failed, no figures", ReceiverName);
			return Text;
		}
		std::snprintf(Text, sizeof(Text), "%s: Vandel %7.1f MiB/s, curl %7.1f MiB/s, ratio %.2f", ReceiverName,
			Rates.Vandel / MiBytes, Rates.Curl / MiBytes, Rates.Vandel / Rates.Curl);
		return Text;
	}

	void PrintSummary()
	{
		std::printf("\nPak upload against curl (same file, same receiver, same run):\n");
		std::printf("  peak memory before the first upload: %.1f MiB\n", PeakMemoryBeforeUploadsMiB);
		for (const auto& [MiB, Result] : Results)
		{
			const auto RatesInto = [&Result](EReceiver Receiver)
			{ return Result.Rates.count(Receiver) ? Result.Rates.at(Receiver) : FClientRates(); };
			std::printf("  %5lld MiB: %s; %s (target at least 1.00); peak memory after it %.1f MiB\n",
				static_cast<long long>(MiB), FormatRates("fake server", RatesInto(EReceiver::FakeServer)).c_str(),
				FormatRates("sink", RatesInto(EReceiver::Sink)).c_str(), Result.PeakMemoryMiB);
		}
	}
}

int main(int ArgC, char** ArgV)
{
	const std::vector<int64> Sizes = TakePakSizes(ArgC, ArgV);
	benchmark::Initialize(&ArgC, ArgV);
	FUploadWorld UploadWorld;
	World = &UploadWorld;
	for (const int64 MiB : Sizes)
	{
		for (const EReceiver Receiver : {EReceiver::FakeServer, EReceiver::Sink})
		{
			const int64 ReceiverArg = static_cast<int64>(Receiver);
			benchmark::RegisterBenchmark("BM_PakUpload_Vandel", &BM_PakUpload_Vandel)
				->Args({MiB, ReceiverArg})
				->ArgNames({"MiB", "sink"})
				->Iterations(3)
				->UseRealTime()
				->Unit(benchmark::kMillisecond);
			benchmark::RegisterBenchmark("BM_PakUpload_Curl", &BM_PakUpload_Curl)
				->Args({MiB, ReceiverArg})
				->ArgNames({"MiB", "sink"})
				->Iterations(3)
				->UseRealTime()
				->Unit(benchmark::kMillisecond);
		}
	}
	PeakMemoryBeforeUploadsMiB = GetPeakMemoryMiB();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	PrintSummary();
	World = nullptr;
	return BenchmarkFailure::GetExitCode();
}
