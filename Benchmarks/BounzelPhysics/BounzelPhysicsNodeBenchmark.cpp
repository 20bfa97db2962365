// Steady-state evaluation of the bone-physics node: nanoseconds per bone per step for chains of 16, 64 and 256 bones,
// and 64 independent nodes evaluated on 1 and on 8 worker threads. Every heap allocation made while the timed loop
// runs is counted by the program's own global operator new and reported per evaluation.
#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/SkeletalMeshActor.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "Testing/AnimNodeTestRunner.h"
#include "Testing/TestSkeletalMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <vector>

namespace
{
	std::atomic<bool> bCountAllocations{false};
	std::atomic<int64> AllocationCount{0};

	void* CountedAllocate(std::size_t Size)
	{
		if (bCountAllocations.load(std::memory_order_relaxed))
		{
			AllocationCount.fetch_add(1, std::memory_order_relaxed);
		}
		if (void* Memory = std::malloc(Size ? Size : 1))
		{
			return Memory;
		}
		throw std::bad_alloc();
	}
}

void* operator new(std::size_t Size) { return CountedAllocate(Size); }
void* operator new[](std::size_t Size) { return CountedAllocate(Size); }
void operator delete(void* Memory) noexcept { std::free(Memory); }
void operator delete[](void* Memory) noexcept { std::free(Memory); }
void operator delete(void* Memory, std::size_t) noexcept { std::free(Memory); }
void operator delete[](void* Memory, std::size_t) noexcept { std::free(Memory); }

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;

	// CPU seconds the whole process has used, on every thread.
	double GetProcessCpuSeconds()
	{
		rusage Usage{};
		getrusage(RUSAGE_SELF, &Usage);
		const auto Seconds = [](const timeval& Time) { return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_usec) * 1e-6; };
		return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
	}

	// Counts the allocations of one timed loop and reports them per evaluation.
	class FAllocationScope
	{
	public:
		FAllocationScope()
		{
			AllocationCount = 0;
			bCountAllocations = true;
		}
		void Report(benchmark::State& State, int64 Evaluations)
		{
			bCountAllocations = false;
			State.counters["allocs_per_eval"] = Evaluations > 0 ? static_cast<double>(AllocationCount.load()) / Evaluations : 0.0;
		}
	};

	/**
	 * Nodes on skeletal meshes of one chain each (root, then bone_01 .. bone_N ten units apart along X), simulated from
	 * bone_01 under gravity with the project's fixed substeps: one 1/60 s evaluation is one step. The runner builds the
	 * chains in a first frame; afterwards each node is evaluated directly, as a worker thread of the animation does.
	 */
	class FNodeBench
	{
	public:
		// Configure sets up each node before it is first evaluated.
		FNodeBench(int32 NumNodes, int32 NumBones, TFunctionRef<void(FAnimNode_BounzelPhysics&)> Configure = [](FAnimNode_BounzelPhysics&) {})
			: World(UWorld::CreateWorld(EWorldType::Game, false))
			, Runner(MakeUnique<FAnimNodeTestRunner>(World))
			, Nodes(NumNodes)
		{
			USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
									  .AddBone(TEXT("root"), NAME_None, FTransform::Identity)
									  .AddChain(TEXT("bone"), TEXT("root"), NumBones, FVector(10.0, 0.0, 0.0))
									  .Build();
			for (FAnimNode_BounzelPhysics& Node : Nodes)
			{
				Node.RootBone.BoneName = TEXT("bone_01");
				Node.Gravity = FVector(0.0, 0.0, -980.0);
				Configure(Node);
				ASkeletalMeshActor* Actor = World->SpawnActor<ASkeletalMeshActor>();
				Actor->GetSkeletalMeshComponent()->SetSkeletalMesh(Mesh);
				Runner->AddNode(Actor->GetSkeletalMeshComponent(), Node);
			}
			Runner->Initialize();
			Runner->Tick(FrameTime);
			Slots.resize(NumNodes);
			for (int32 Index = 0; Index < NumNodes; ++Index)
			{
				Slots[Index].Output = std::make_unique<FComponentSpacePoseContext>(&Runner->GetProxy(Index));
				Slots[Index].Output->Pose.InitPose(Runner->GetEvaluatedPose(Index).GetPose());
				// Settle into the steady state: every scratch buffer has its size.
				for (int32 Warm = 0; Warm < 10; ++Warm)
				{
					Evaluate(Index);
				}
			}
		}

		~FNodeBench()
		{
			Slots.clear();
			Runner.Reset();
			World->DestroyWorld(false);
		}

		void Evaluate(int32 Index)
		{
			FSlot& Slot = Slots[Index];
			Slot.Transforms.Reset();
			Nodes[Index].EvaluateSkeletalControl_AnyThread(*Slot.Output, Slot.Transforms);
		}

		int32 Num() const { return static_cast<int32>(Nodes.size()); }
		int32 NumSimulatedBones(int32 Index) const { return Nodes[Index].ModifyBones.Num() - 1; }

	private:
		UWorld* World;
		TUniquePtr<FAnimNodeTestRunner> Runner;
		std::vector<FAnimNode_BounzelPhysics> Nodes;
		// What one evaluation writes besides its node, a cache line apart from the next node's, so that workers
		// evaluating neighbouring nodes do not share lines.
		struct alignas(64) FSlot
		{
			std::unique_ptr<FComponentSpacePoseContext> Output;
			TArray<FBoneTransform> Transforms;
		};
		std::vector<FSlot> Slots;
	};

	void BM_ChainStep(benchmark::State& State)
	{
		FNodeBench Bench(1, static_cast<int32>(State.range(0)));
		FAllocationScope Allocations;
		for (auto _ : State)
		{
			Bench.Evaluate(0);
		}
		Allocations.Report(State, State.iterations());
		const double Bones = Bench.NumSimulatedBones(0);
		State.counters["bones"] = Bones;
		// Seconds per bone and step (one evaluation is one step).
		State.counters["per_bone_step"] = benchmark::Counter(Bones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	}

	/**
	 * 64 nodes of 32 bones, each evaluated for fifty frames per iteration, split over Threads workers that stay alive
	 * across iterations (the work per iteration outweighs waking the workers).
	 */
	void BM_IndependentNodes(benchmark::State& State)
	{
		constexpr int32 NumNodes = 64;
		constexpr int32 FramesPerIteration = 50;
		const int32 Threads = static_cast<int32>(State.range(0));
		FNodeBench Bench(NumNodes, 32);
		std::atomic<bool> bStop{false};
		std::atomic<int32> NextNode{0};
		std::barrier Start(Threads + 1);
		std::barrier Done(Threads + 1);
		std::vector<std::thread> Workers;
		for (int32 Worker = 0; Worker < Threads; ++Worker)
		{
			Workers.emplace_back(
				[&, Worker]()
				{
					while (true)
					{
						Start.arrive_and_wait();
						if (bStop.load())
						{
							return;
						}
						// Each worker takes the next node not yet taken, as a task system hands out work.
						for (int32 Index = NextNode.fetch_add(1); Index < NumNodes; Index = NextNode.fetch_add(1))
						{
							for (int32 Frame = 0; Frame < FramesPerIteration; ++Frame)
							{
								Bench.Evaluate(Index);
							}
						}
						Done.arrive_and_wait();
					}
				});
		}

		FAllocationScope Allocations;
		const double CpuBefore = GetProcessCpuSeconds();
		for (auto _ : State)
		{
			NextNode = 0;
			Start.arrive_and_wait();
			Done.arrive_and_wait();
		}
		const double CpuSeconds = GetProcessCpuSeconds() - CpuBefore;
		const int64 Evaluations = State.iterations() * NumNodes * FramesPerIteration;
		Allocations.Report(State, Evaluations);
		bStop = true;
		Start.arrive_and_wait();
		for (std::thread& Worker : Workers)
		{
			Worker.join();
		}
		State.counters["evals_per_s"] = benchmark::Counter(static_cast<double>(Evaluations), benchmark::Counter::kIsRate);
		// On a machine whose cores are busy with other work the wall-clock rate says little about scaling; the rate per
		// CPU second of all threads shows whether the workers pay for sharing anything.
		State.counters["evals_per_cpu_s"] = CpuSeconds > 0.0 ? static_cast<double>(Evaluations) / CpuSeconds : 0.0;
	}
}

namespace
{
	/**
	 * The chain of 64 bones with spherical (first argument 0) or capsule (1) limits, as many as the second argument, on
	 * its bones 8 below them, so that the falling chain meets some of them: every simulated bone is pushed against every
	 * limit in every step. Compare per_bone_step with BM_ChainStep/64 of the same run.
	 */
	void BM_ChainStepWithLimits(benchmark::State& State)
	{
		constexpr int32 NumBones = 64;
		const bool bCapsules = State.range(0) == 1;
		const int32 NumLimits = static_cast<int32>(State.range(1));
		FNodeBench Bench(1, NumBones,
			[bCapsules, NumLimits](FAnimNode_BounzelPhysics& Node)
			{
				for (int32 Index = 0; Index < NumLimits; ++Index)
				{
					FCollisionLimitBase& Limit = bCapsules ? static_cast<FCollisionLimitBase&>(Node.CapsuleLimits.AddDefaulted_GetRef())
														   : static_cast<FCollisionLimitBase&>(Node.SphericalLimits.AddDefaulted_GetRef());
					Limit.DrivingBone.BoneName = FName(*FString::Printf(TEXT("bone_%02d"), Index * NumBones / FMath::Max(NumLimits, 1) + 1));
					Limit.OffsetLocation = FVector(0.0, 0.0, -8.0);
				}
			});
		FAllocationScope Allocations;
		for (auto _ : State)
		{
			Bench.Evaluate(0);
		}
		Allocations.Report(State, State.iterations());
		State.counters["limits"] = NumLimits;
		State.counters["per_bone_step"] =
			benchmark::Counter(Bench.NumSimulatedBones(0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	}
}

BENCHMARK(BM_ChainStep)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_ChainStepWithLimits)->ArgNames({"capsules", "limits"})->ArgsProduct({{0, 1}, {0, 8, 32}});
BENCHMARK(BM_IndependentNodes)->Arg(1)->Arg(8)->UseRealTime();

namespace
{
	// After the runs: the throughput of 8 workers against 1, measured in the same run (medians when repeated), by the
	// wall clock and per CPU second.
	class FScalingReporter : public benchmark::ConsoleReporter
	{
	public:
		virtual void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Result : Runs)
			{
				if (!Result.aggregate_name.empty() && Result.aggregate_name != "median")
				{
					continue;
				}
				for (const char* Counter : {"evals_per_s", "evals_per_cpu_s"})
				{
					const auto Found = Result.counters.find(Counter);
					if (Found != Result.counters.end())
					{
						Rates[Counter][Result.run_name.str()] = Found->second.value;
					}
				}
			}
		}

		virtual void Finalize() override
		{
			ConsoleReporter::Finalize();
			const auto Ratio = [this](const char* Counter)
			{
				const std::map<std::string, double>& ByRun = Rates[Counter];
				const auto One = ByRun.find("BM_IndependentNodes/1/real_time");
				const auto Eight = ByRun.find("BM_IndependentNodes/8/real_time");
				return One != ByRun.end() && Eight != ByRun.end() && One->second > 0.0 ? Eight->second / One->second : 0.0;
			};
			if (Ratio("evals_per_s") > 0.0)
			{
				std::printf("\n64 independent nodes: 8 workers give %.2f times the throughput of 1 (target: at least 6); per CPU second %.2f of it.\n",
					Ratio("evals_per_s"), Ratio("evals_per_cpu_s"));
			}
		}

	private:
		std::map<std::string, std::map<std::string, double>> Rates;
	};
}

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	FScalingReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	return 0;
}
