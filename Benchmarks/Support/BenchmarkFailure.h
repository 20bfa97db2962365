// A benchmark whose timed work fails (an upload, a check, a sync or an evaluation that did not succeed) ends its run
// with an error and makes the program exit non-zero, so that a short run under CTest fails instead of printing figures
// of work that did not happen.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace BenchmarkFailure
{
	inline std::atomic<int> Failures{0};

	/** Ends this run of the benchmark with Message and counts the failure; the caller returns from the benchmark. */
	inline void Fail(benchmark::State& State, const std::string& Message)
	{
		++Failures;
		State.SkipWithError(Message.c_str());
	}

	/** The program's exit code: non-zero when any benchmark failed its work, with a line on the error output. */
	inline int GetExitCode()
	{
		if (Failures.load() == 0)
		{
			return 0;
		}
		std::fprintf(stderr, "%d benchmark run(s) failed their work\n", Failures.load());
		return 1;
	}
}
