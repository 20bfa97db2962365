#!/usr/bin/env bash
# The 64 independent nodes on 8 threads of one process, against 8 separate single-threaded processes started
# together: evaluations per wall-clock second of all of them, and per CPU second (which a busy machine disturbs less),
# with the ratios of the threads to the processes (the threads should come within 10%). Each run lasts about MIN_TIME
# seconds; the best of REPEATS runs counts, as the machine may be shared.
# Usage: separate-processes.sh [build dir, default build/release] [MIN_TIME, default 3] [REPEATS, default 3]
set -euo pipefail
cd "$(dirname "$0")/../.."
Program="${1:-build/release}/Binaries/BounzelPhysicsNodeBenchmark"
MinTime="${2:-3}"
Repeats="${3:-3}"
Copies=8
Scratch="$(mktemp -d)"
trap 'rm -rf "$Scratch"' EXIT

# One counter of a benchmark run, from its JSON output.
counter()
{
	sed -n "s/.*\"$2\": \\([0-9.e+]*\\).*/\\1/p" "$1" | head -n 1
}

best()
{
	awk -v A="$1" -v B="$2" 'BEGIN { print (A > B ? A : B) }'
}

BestThreads=0
BestProcesses=0
BestThreadsCpu=0
BestProcessesCpu=0
for ((Run = 1; Run <= Repeats; ++Run)); do
	"$Program" --benchmark_filter='BM_IndependentNodes/real_time/threads:8$' --benchmark_repetitions=1 --benchmark_min_time="$MinTime" --benchmark_out="$Scratch/threads.json" \
		--benchmark_out_format=json >/dev/null 2>&1
	for ((Copy = 0; Copy < Copies; ++Copy)); do
		"$Program" --benchmark_filter='BM_IndependentNodes/real_time/threads:1$' --benchmark_repetitions=1 --benchmark_min_time="$MinTime" --benchmark_out="$Scratch/process$Copy.json" \
			--benchmark_out_format=json >/dev/null 2>&1 &
	done
	wait
	Threads="$(counter "$Scratch/threads.json" evals_per_s)"
	ThreadsCpu="$(counter "$Scratch/threads.json" evals_per_cpu_s)"
	# Wall clock: the processes' rates add up; per CPU second: their mean.
	Processes="$(for ((Copy = 0; Copy < Copies; ++Copy)); do counter "$Scratch/process$Copy.json" evals_per_s; done | awk '{ Sum += $1 } END { print Sum }')"
	ProcessesCpu="$(for ((Copy = 0; Copy < Copies; ++Copy)); do counter "$Scratch/process$Copy.json" evals_per_cpu_s; done | awk '{ Sum += $1 } END { print Sum / NR }')"
	printf 'run %d (load %s): evaluations per second 8 threads %.0f, 8 processes %.0f; per CPU second %.0f and %.0f\n' "$Run" \
		"$(cut -d' ' -f1 /proc/loadavg)" "$Threads" "$Processes" "$ThreadsCpu" "$ProcessesCpu"
	BestThreads="$(best "$Threads" "$BestThreads")"
	BestProcesses="$(best "$Processes" "$BestProcesses")"
	BestThreadsCpu="$(best "$ThreadsCpu" "$BestThreadsCpu")"
	BestProcessesCpu="$(best "$ProcessesCpu" "$BestProcessesCpu")"
done
awk -v T="$BestThreads" -v P="$BestProcesses" -v TC="$BestThreadsCpu" -v PC="$BestProcessesCpu" \
	'BEGIN { printf "best: 8 threads give %.2f times 8 separate processes by the wall clock, %.2f per CPU second (target: at least 0.90)\n", T / P, TC / PC }'
