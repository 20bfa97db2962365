// Steady-state evaluation of the bone-physics node: nanoseconds per bone per step for chains of 16, 64 and 256 bones
// with 0, 8 and 32 limits, each against a plain kernel of the same core arithmetic on the same chain and limits; and
// 64 independent nodes evaluated on 1, 2, 4 and 8 threads, against 8 single-threaded copies of the work run one after
// another. Each figure is taken five times by default (--benchmark_repetitions changes that); the summary gives the
// best and the median of the repetitions. Every heap allocation a thread makes while its timed loop runs is counted by
// the program's own global operator new and reported per evaluation. A node that builds no chain or whose evaluation
// gives no finite pose fails its benchmark, and the program then exits non-zero.
#include "CoreMinimal.h"
#include "BenchmarkFailure.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/SkeletalMeshActor.h"
#include "Components/SkeletalMeshComponent.h"
#include "CoreGlobals.h"
#include "Engine/World.h"
#include "Testing/AnimNodeTestRunner.h"
#include "Testing/TestSkeletalMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
	// Each thread counts its own allocations: threads evaluating side by side share no counter.
	thread_local int64 ThreadAllocationCount = 0;

	void* CountedAllocate(std::size_t Size)
	{
		++ThreadAllocationCount;
		if (void* Memory = std::malloc(Size ? Size : 1))
		{
			return Memory;
		}
		throw std::bad_alloc();
	}
}

void* operator new(std::size_t Size)
{
	return CountedAllocate(Size);
}
void* operator new[](std::size_t Size)
{
	return CountedAllocate(Size);
}
void operator delete(void* Memory) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;

	// CPU seconds the calling thread has used.
	double GetThreadCpuSeconds()
	{
		timespec Time{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Time);
		return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) * 1e-9;
	}

	// Counts the allocations the calling thread makes in one timed loop and reports them per evaluation (the mean of the
	// threads' figures when several run the loop).
	class FAllocationScope
	{
	public:
		FAllocationScope() : CountBefore(ThreadAllocationCount) {}
		void Report(benchmark::State& State, int64 Evaluations)
		{
			const int64 Allocations = ThreadAllocationCount - CountBefore;
			State.counters["allocs_per_eval"] =
				benchmark::Counter(Evaluations > 0 ? static_cast<double>(Allocations) / Evaluations : 0.0,
					benchmark::Counter::kAvgThreads);
		}

	private:
		int64 CountBefore;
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
		FNodeBench(int32 NumNodes, int32 NumBones,
			TFunctionRef<void(FAnimNode_BounzelPhysics&)> Configure = [](FAnimNode_BounzelPhysics&) {})
			: World(UWorld::CreateWorld(EWorldType::Game, false))
			, Runner(MakeUnique<FAnimNodeTestRunner>(World))
			, Nodes(NumNodes)
		{
			USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
									  .AddBone(TEXT("root"), NAME_None, FTransform::Identity)
									  .AddChain(TEXT("bone"), TEXT("root"), NumBones, FVector(10.0, 0.0, 0.0))
									  .Build();
			for (FNodeSlot& Slot : Nodes)
			{
				FAnimNode_BounzelPhysics& Node = Slot.Node;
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
			Nodes[Index].Node.EvaluateSkeletalControl_AnyThread(*Slot.Output, Slot.Transforms);
		}

		/**
		 * Whether node Index built its chain and its last evaluation gave every bone of it a finite transform; when not,
		 * the benchmark fails and false is returned.
		 */
		bool CheckEvaluated(benchmark::State& State, int32 Index) const
		{
			const FAnimNode_BounzelPhysics& Node = Nodes[Index].Node;
			const TArray<FBoneTransform>& Transforms = Slots[Index].Transforms;
			const bool bChain = Node.ModifyBones.Num() > 1 && Transforms.Num() == Node.ModifyBones.Num();
			const bool bFinite = std::all_of(Transforms.begin(), Transforms.end(), [](const FBoneTransform& Entry)
			{
				return !Entry.Transform.GetTranslation().ContainsNaN() && !Entry.Transform.GetRotation().ContainsNaN();
			});
			if (bChain && bFinite)
			{
				return true;
			}
			BenchmarkFailure::Fail(State, bChain ? "the node's pose is not finite" : "the node built no chain");
			return false;
		}

		int32 Num() const { return static_cast<int32>(Nodes.size()); }
		const FAnimNode_BounzelPhysics& GetNode(int32 Index) const { return Nodes[Index].Node; }
		int32 NumSimulatedBones(int32 Index) const { return Nodes[Index].Node.ModifyBones.Num() - 1; }

	private:
		UWorld* World;
		TUniquePtr<FAnimNodeTestRunner> Runner;
		// Each node on lines of its own, as nodes of different animation instances are: neighbouring nodes evaluated by
		// different workers would otherwise pass the lines they share between cores.
		struct alignas(64) FNodeSlot
		{
			FAnimNode_BounzelPhysics Node;
		};
		std::vector<FNodeSlot> Nodes;
		// What one evaluation writes besides its node, a cache line apart from the next node's, so that workers
		// evaluating neighbouring nodes do not share lines.
		struct alignas(64) FSlot
		{
			std::unique_ptr<FComponentSpacePoseContext> Output;
			TArray<FBoneTransform> Transforms;
		};
		std::vector<FSlot> Slots;
	};

	/**
	 * Limits for a chain of NumBones: spheres and capsules taking turns, as many as NumLimits, on bones spread evenly
	 * along the chain and 8 below them, so that the falling chain meets some of them; every simulated bone is tested
	 * against every limit in every step.
	 */
	void AddLimits(FAnimNode_BounzelPhysics& Node, int32 NumBones, int32 NumLimits)
	{
		for (int32 Index = 0; Index < NumLimits; ++Index)
		{
			FCollisionLimitBase& Limit = Index % 2 == 0
				? static_cast<FCollisionLimitBase&>(Node.SphericalLimits.AddDefaulted_GetRef())
				: static_cast<FCollisionLimitBase&>(Node.CapsuleLimits.AddDefaulted_GetRef());
			Limit.DrivingBone.BoneName = FName(*FString::Printf(TEXT("bone_%02d"), Index * NumBones / NumLimits + 1));
			Limit.OffsetLocation = FVector(0.0, 0.0, -8.0);
		}
	}

	// Seconds per simulated bone and step (one evaluation is one step).
	void SetPerBoneStep(benchmark::State& State, int32 SimulatedBones, int32 NumLimits)
	{
		State.counters["bones"] = SimulatedBones;
		State.counters["limits"] = NumLimits;
		State.counters["per_bone_step"] = benchmark::Counter(SimulatedBones,
			benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	}

	// Arguments: bones in the chain, limits.
	void BM_ChainStep(benchmark::State& State)
	{
		const int32 NumBones = static_cast<int32>(State.range(0));
		const int32 NumLimits = static_cast<int32>(State.range(1));
		FNodeBench Bench(1, NumBones,
			[NumBones, NumLimits](FAnimNode_BounzelPhysics& Node) { AddLimits(Node, NumBones, NumLimits); });
		FAllocationScope Allocations;
		for (auto _ : State)
		{
			Bench.Evaluate(0);
		}
		if (!Bench.CheckEvaluated(State, 0))
		{
			return;
		}
		Allocations.Report(State, State.iterations());
		SetPerBoneStep(State, Bench.NumSimulatedBones(0), NumLimits);
	}

	/**
	 * The core arithmetic of one step written for speed: the chain as structure-of-arrays in simulation space, no
	 * transforms, no records, no settings curves. Verlet step with damping and gravity, the pull back to the pose,
	 * sphere and capsule push-out, and the restored length, in the node's order. Taken from a node that has run, so
	 * that both work on the same chain and the same placed limits.
	 */
	class FKernel
	{
	public:
		explicit FKernel(const FAnimNode_BounzelPhysics& Node)
		{
			const TArray<FBounzelPhysicsModifyBone>& Bones = Node.ModifyBones;
			const int32 Num = Bones.Num();
			for (std::vector<double>* Array : {&X, &Y, &Z, &PrevX, &PrevY, &PrevZ, &PoseX, &PoseY, &PoseZ, &RestLength})
			{
				Array->resize(Num);
			}
			Parent.resize(Num);
			Damping.resize(Num);
			Pull.resize(Num);
			Radius.resize(Num);
			for (int32 Index = 0; Index < Num; ++Index)
			{
				const FBounzelPhysicsModifyBone& Bone = Bones[Index];
				X[Index] = PrevX[Index] = PoseX[Index] = Bone.PoseLocation.X;
				Y[Index] = PrevY[Index] = PoseY[Index] = Bone.PoseLocation.Y;
				Z[Index] = PrevZ[Index] = PoseZ[Index] = Bone.PoseLocation.Z;
				Parent[Index] = Bone.ParentIndex;
				Damping[Index] = 1.0f - Bone.PhysicsSettings.Damping;
				Pull[Index] = 1.0f - std::pow(1.0f - Bone.PhysicsSettings.Stiffness, 1.0f);
				Radius[Index] = Bone.PhysicsSettings.Radius;
				RestLength[Index] =
					Bone.ParentIndex >= 0 ? (Bone.PoseLocation - Bones[Bone.ParentIndex].PoseLocation).Size() : 0.0;
			}
			for (const FSphericalLimit& Limit : Node.SphericalLimits)
			{
				SphereX.push_back(Limit.Location.X);
				SphereY.push_back(Limit.Location.Y);
				SphereZ.push_back(Limit.Location.Z);
				SphereRadius.push_back(Limit.Radius);
			}
			for (const FCapsuleLimit& Limit : Node.CapsuleLimits)
			{
				const FVector HalfAxis = Limit.Rotation.RotateVector(FVector::UpVector) * (Limit.Length * 0.5f);
				const FVector Start = Limit.Location + HalfAxis;
				const FVector Segment = -2.0 * HalfAxis;
				CapsuleX.push_back(Start.X);
				CapsuleY.push_back(Start.Y);
				CapsuleZ.push_back(Start.Z);
				AxisX.push_back(Segment.X);
				AxisY.push_back(Segment.Y);
				AxisZ.push_back(Segment.Z);
				AxisLengthSquared.push_back(Segment.SizeSquared());
				CapsuleRadius.push_back(Limit.Radius);
			}
		}

		void Step(double Dt, double GravityZ)
		{
			const int32 Num = static_cast<int32>(X.size());
			const double InvDt = 1.0 / Dt;
			for (int32 Index = 0; Index < Num; ++Index)
			{
				const int32 P = Parent[Index];
				if (P < 0)
				{
					PrevX[Index] = X[Index];
					PrevY[Index] = Y[Index];
					PrevZ[Index] = Z[Index];
					X[Index] = PoseX[Index];
					Y[Index] = PoseY[Index];
					Z[Index] = PoseZ[Index];
					continue;
				}
				const double Keep = InvDt * Damping[Index];
				const double VX = (X[Index] - PrevX[Index]) * Keep;
				const double VY = (Y[Index] - PrevY[Index]) * Keep;
				const double VZ = (Z[Index] - PrevZ[Index]) * Keep + GravityZ * Dt;
				PrevX[Index] = X[Index];
				PrevY[Index] = Y[Index];
				PrevZ[Index] = Z[Index];
				const double NX = X[Index] + VX * Dt;
				const double NY = Y[Index] + VY * Dt;
				const double NZ = Z[Index] + VZ * Dt;
				X[Index] = NX + (X[P] + (PoseX[Index] - PoseX[P]) - NX) * Pull[Index];
				Y[Index] = NY + (Y[P] + (PoseY[Index] - PoseY[P]) - NY) * Pull[Index];
				Z[Index] = NZ + (Z[P] + (PoseZ[Index] - PoseZ[P]) - NZ) * Pull[Index];
			}
			for (int32 Index = 0; Index < Num; ++Index)
			{
				if (Parent[Index] >= 0)
				{
					PushOut(Index);
				}
			}
			for (int32 Index = 0; Index < Num; ++Index)
			{
				const int32 P = Parent[Index];
				if (P < 0)
				{
					continue;
				}
				const double DX = X[Index] - X[P];
				const double DY = Y[Index] - Y[P];
				const double DZ = Z[Index] - Z[P];
				const double Length = std::sqrt(DX * DX + DY * DY + DZ * DZ);
				const double Scale = Length > 1e-8 ? RestLength[Index] / Length : 0.0;
				X[Index] = X[P] + DX * Scale;
				Y[Index] = Y[P] + DY * Scale;
				Z[Index] = Z[P] + DZ * Scale;
			}
		}

		double Checksum() const { return X.back() + Y.back() + Z.back(); }

	private:
		void PushOut(int32 Index)
		{
			double BX = X[Index];
			double BY = Y[Index];
			double BZ = Z[Index];
			const double BoneRadius = Radius[Index];
			for (size_t Limit = 0; Limit < SphereX.size(); ++Limit)
			{
				const double OX = BX - SphereX[Limit];
				const double OY = BY - SphereY[Limit];
				const double OZ = BZ - SphereZ[Limit];
				const double Contact = BoneRadius + SphereRadius[Limit];
				const double DistanceSquared = OX * OX + OY * OY + OZ * OZ;
				if (DistanceSquared > Contact * Contact || DistanceSquared <= 1e-8)
				{
					continue;
				}
				const double Distance = std::sqrt(DistanceSquared);
				const double Scale = (Contact - Distance) / Distance;
				BX += OX * Scale;
				BY += OY * Scale;
				BZ += OZ * Scale;
			}
			for (size_t Limit = 0; Limit < CapsuleX.size(); ++Limit)
			{
				const double SX = BX - CapsuleX[Limit];
				const double SY = BY - CapsuleY[Limit];
				const double SZ = BZ - CapsuleZ[Limit];
				const double T =
					std::clamp((SX * AxisX[Limit] + SY * AxisY[Limit] + SZ * AxisZ[Limit]) / AxisLengthSquared[Limit],
						0.0, 1.0);
				const double OX = SX - AxisX[Limit] * T;
				const double OY = SY - AxisY[Limit] * T;
				const double OZ = SZ - AxisZ[Limit] * T;
				const double Contact = BoneRadius + CapsuleRadius[Limit];
				const double DistanceSquared = OX * OX + OY * OY + OZ * OZ;
				if (DistanceSquared >= Contact * Contact || DistanceSquared <= 1e-8)
				{
					continue;
				}
				const double Scale = Contact / std::sqrt(DistanceSquared);
				BX += OX * Scale - OX;
				BY += OY * Scale - OY;
				BZ += OZ * Scale - OZ;
			}
			X[Index] = BX;
			Y[Index] = BY;
			Z[Index] = BZ;
		}

		std::vector<double> X, Y, Z, PrevX, PrevY, PrevZ, PoseX, PoseY, PoseZ, RestLength;
		std::vector<int32> Parent;
		std::vector<float> Damping, Pull, Radius;
		std::vector<double> SphereX, SphereY, SphereZ, SphereRadius;
		std::vector<double> CapsuleX, CapsuleY, CapsuleZ, AxisX, AxisY, AxisZ, AxisLengthSquared, CapsuleRadius;
	};

	// Arguments as BM_ChainStep's; the kernel steps the chain the node built, with the limits the node placed.
	void BM_KernelStep(benchmark::State& State)
	{
		const int32 NumBones = static_cast<int32>(State.range(0));
		const int32 NumLimits = static_cast<int32>(State.range(1));
		FNodeBench Bench(1, NumBones,
			[NumBones, NumLimits](FAnimNode_BounzelPhysics& Node) { AddLimits(Node, NumBones, NumLimits); });
		if (!Bench.CheckEvaluated(State, 0))
		{
			return;
		}
		FKernel Kernel(Bench.GetNode(0));
		for (auto _ : State)
		{
			Kernel.Step(FrameTime, -980.0);
		}
		if (!std::isfinite(Kernel.Checksum()))
		{
			BenchmarkFailure::Fail(State, "the kernel's chain is not finite");
			return;
		}
		SetPerBoneStep(State, Bench.NumSimulatedBones(0), NumLimits);
	}

	constexpr int32 NumIndependentNodes = 64;
	constexpr int32 IndependentNodeBones = 32;
	constexpr int32 FramesPerIteration = 50;

	// Evaluations per wall-clock second and per CPU second the evaluating thread spent; when several threads run, their
	// evaluations add up over the mean of their wall-clock times and the rate per CPU second is their mean. On a machine
	// whose cores are busy with other work the wall-clock rate says little about scaling; the rate per CPU second shows
	// whether threads pay for sharing.
	void SetRates(benchmark::State& State, int64 Evaluations, double CpuSeconds)
	{
		State.counters["evals_per_s"] =
			benchmark::Counter(static_cast<double>(Evaluations), benchmark::Counter::kIsRate);
		State.counters["evals_per_cpu_s"] =
			benchmark::Counter(CpuSeconds > 0.0 ? static_cast<double>(Evaluations) / CpuSeconds : 0.0,
				benchmark::Counter::kAvgThreads);
	}

	// Built by thread 0 before the threads start their loops; torn down by it after all of them have finished.
	std::unique_ptr<FNodeBench> IndependentNodes;

	/**
	 * 64 nodes of 32 bones shared out over the run's threads, each thread evaluating its own run of neighbouring nodes,
	 * fifty frames each per iteration. A node stays on its thread for the whole run, as it would in a process of its
	 * own: a node handed to whichever thread is free would move between cores' caches from one iteration to the next
	 * and time the moves instead of the evaluation. The threads meet only when the run starts and ends.
	 */
	void BM_IndependentNodes(benchmark::State& State)
	{
		if (State.thread_index() == 0)
		{
			IndependentNodes = std::make_unique<FNodeBench>(NumIndependentNodes, IndependentNodeBones);
		}
		const int32 FirstNode = NumIndependentNodes * State.thread_index() / State.threads();
		const int32 EndNode = NumIndependentNodes * (State.thread_index() + 1) / State.threads();
		const int64 EvaluationsPerIteration = static_cast<int64>(EndNode - FirstNode) * FramesPerIteration;
		// Allocations are counted from the second iteration on: the first evaluations on a new thread set up what the
		// thread keeps for itself (its own stat values).
		FAllocationScope Allocations;
		int64 Iteration = 0;
		const double CpuBefore = GetThreadCpuSeconds();
		for (auto _ : State)
		{
			if (Iteration++ == 1)
			{
				Allocations = FAllocationScope();
			}
			for (int32 Index = FirstNode; Index < EndNode; ++Index)
			{
				for (int32 Frame = 0; Frame < FramesPerIteration; ++Frame)
				{
					IndependentNodes->Evaluate(Index);
				}
			}
		}
		const double CpuSeconds = GetThreadCpuSeconds() - CpuBefore;
		Allocations.Report(State, FMath::Max<int64>(Iteration - 1, 1) * EvaluationsPerIteration);
		const int64 Evaluations = State.iterations() * EvaluationsPerIteration;
		SetRates(State, Evaluations, CpuSeconds);
		if (State.thread_index() != 0)
		{
			return;
		}
		// Every thread has left its loop, and no other thread reads the nodes after it.
		for (int32 Index = 0; Index < NumIndependentNodes; ++Index)
		{
			if (!IndependentNodes->CheckEvaluated(State, Index))
			{
				break;
			}
		}
		IndependentNodes.reset();
	}

	/**
	 * What 8 separate single-threaded processes would do, one after another on this thread: 8 copies of the 64 nodes,
	 * each with its own world and memory, each copy evaluated for fifty frames per iteration.
	 */
	void BM_SingleThreadedCopies(benchmark::State& State)
	{
		constexpr int32 Copies = 8;
		std::vector<std::unique_ptr<FNodeBench>> Benches;
		for (int32 Copy = 0; Copy < Copies; ++Copy)
		{
			Benches.push_back(std::make_unique<FNodeBench>(NumIndependentNodes, IndependentNodeBones));
		}
		const double CpuBefore = GetThreadCpuSeconds();
		for (auto _ : State)
		{
			for (const std::unique_ptr<FNodeBench>& Bench : Benches)
			{
				for (int32 Index = 0; Index < NumIndependentNodes; ++Index)
				{
					for (int32 Frame = 0; Frame < FramesPerIteration; ++Frame)
					{
						Bench->Evaluate(Index);
					}
				}
			}
		}
		SetRates(State, State.iterations() * Copies * NumIndependentNodes * FramesPerIteration,
			GetThreadCpuSeconds() - CpuBefore);
		for (const std::unique_ptr<FNodeBench>& Bench : Benches)
		{
			for (int32 Index = 0; Index < NumIndependentNodes; ++Index)
			{
				if (!Bench->CheckEvaluated(State, Index))
				{
					return;
				}
			}
		}
	}
}

namespace
{
	double Smallest(const std::vector<double>& Values)
	{
		return Values.empty() ? 0.0 : *std::min_element(Values.begin(), Values.end());
	}

	double Largest(const std::vector<double>& Values)
	{
		return Values.empty() ? 0.0 : *std::max_element(Values.begin(), Values.end());
	}

	/** Repeated runs also give their best: the lowest cost and the highest rate. */
	void AddBestStatistics(benchmark::internal::Benchmark* Registered)
	{
		Registered->ComputeStatistics("min", Smallest)->ComputeStatistics("max", Largest);
	}
}

BENCHMARK(BM_ChainStep)
	->ArgNames({"bones", "limits"})
	->ArgsProduct({{16, 64, 256}, {0, 8, 32}})
	->Apply(AddBestStatistics);
BENCHMARK(BM_KernelStep)
	->ArgNames({"bones", "limits"})
	->ArgsProduct({{16, 64, 256}, {0, 8, 32}})
	->Apply(AddBestStatistics);
BENCHMARK(BM_IndependentNodes)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime()->Apply(AddBestStatistics);
BENCHMARK(BM_SingleThreadedCopies)->UseRealTime()->Apply(AddBestStatistics);

namespace
{
	/**
	 * After the runs, from the same run, at the best and at the median of the repetitions: the node's cost per bone and
	 * step as a ratio to the kernel's, and the throughput of 2, 4 and 8 threads against 1 and of 8 threads against 8
	 * single-threaded copies, by the wall clock and per CPU second.
	 */
	class FSummaryReporter : public benchmark::ConsoleReporter
	{
	public:
		virtual void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Result : Runs)
			{
				// A single run (--benchmark_repetitions=1) stands for every statistic.
				const std::vector<std::string> Statistics = Result.aggregate_name.empty()
					? std::vector<std::string>{"min", "median", "max"}
					: std::vector<std::string>{Result.aggregate_name};
				const std::string RunName = Result.run_name.str();
				for (const char* Counter : {"per_bone_step", "evals_per_s", "evals_per_cpu_s"})
				{
					const auto Found = Result.counters.find(Counter);
					for (const std::string& Statistic : Statistics)
					{
						if (Found != Result.counters.end())
						{
							Values[Statistic + ":" + Counter][RunName] = Found->second.value;
						}
					}
				}
			}
		}

		virtual void Finalize() override
		{
			ConsoleReporter::Finalize();
			std::printf("\nNode against the kernel, nanoseconds per bone and step, best and median of the repetitions "
						"(targets: at most 1.5 times without limits at every size, and with 8 limits at 16 bones):\n");
			for (const int32 Bones : {16, 64, 256})
			{
				for (const int32 Limits : {0, 8, 32})
				{
					const std::string Args = "/bones:" + std::to_string(Bones) + "/limits:" + std::to_string(Limits);
					const double NodeMin = Find("min:per_bone_step", "BM_ChainStep" + Args);
					const double KernelMin = Find("min:per_bone_step", "BM_KernelStep" + Args);
					const double NodeMedian = Find("median:per_bone_step", "BM_ChainStep" + Args);
					const double KernelMedian = Find("median:per_bone_step", "BM_KernelStep" + Args);
					if (NodeMin > 0.0 && KernelMin > 0.0 && NodeMedian > 0.0 && KernelMedian > 0.0)
					{
						std::printf("  %3d bones, %2d limits: node %7.1f / %7.1f ns, kernel %6.1f / %6.1f ns, ratio "
									"%.2f at the best, %.2f at the median\n",
							Bones, Limits, NodeMin * 1e9, NodeMedian * 1e9, KernelMin * 1e9, KernelMedian * 1e9,
							NodeMin / KernelMin, NodeMedian / KernelMedian);
					}
				}
			}
			const auto Threads = [](int32 Count)
			{ return "BM_IndependentNodes/real_time/threads:" + std::to_string(Count); };
			// Rates: the best repetition is the highest.
			for (const char* Statistic : {"max", "median"})
			{
				for (const char* Rate : {"evals_per_s", "evals_per_cpu_s"})
				{
					const std::string Counter = std::string(Statistic) + ":" + Rate;
					const double One = Find(Counter, Threads(1));
					const double Copies = Find(Counter, "BM_SingleThreadedCopies/real_time");
					if (One <= 0.0)
					{
						continue;
					}
					std::printf(
						"64 independent nodes, %s, %s: 2, 4 and 8 threads give %.2f, %.2f and %.2f times 1 thread",
						Rate, std::string(Statistic) == "max" ? "best" : "median", Find(Counter, Threads(2)) / One,
						Find(Counter, Threads(4)) / One, Find(Counter, Threads(8)) / One);
					if (Copies > 0.0)
					{
						std::printf("; 8 threads give %.2f times 8 single-threaded copies run one after another",
							Find(Counter, Threads(8)) / Copies);
					}
					std::printf("\n");
				}
			}
			std::printf(
				"(targets: 8 threads at least 6 times 1 thread by the wall clock, and at least 0.9 times the copies per CPU second)\n");
		}

	private:
		double Find(const std::string& Counter, const std::string& RunName) const
		{
			const auto ByCounter = Values.find(Counter);
			if (ByCounter == Values.end())
			{
				return 0.0;
			}
			const auto Found = ByCounter->second.find(RunName);
			return Found != ByCounter->second.end() ? Found->second : 0.0;
		}

		std::map<std::string, std::map<std::string, double>> Values;
	};
}

int main(int ArgC, char** ArgV)
{
	// Timed as a game runs: inside the editor the node resolves its bone references again at every evaluation, so
	// that edits of them show at once.
	GIsEditor = false;
	// The machines switch between fast and slow states, so a single run can mislead: unless the command line says
	// otherwise, each figure is taken five times, in rounds that alternate the benchmarks in a shuffled order so that
	// a change of state falls on the node and its kernel alike, and the summary gives the best and the median.
	std::vector<char*> Arguments(ArgV, ArgV + ArgC);
	std::string Repetitions = "--benchmark_repetitions=5";
	std::string AggregatesOnly = "--benchmark_display_aggregates_only=true";
	std::string Interleaving = "--benchmark_enable_random_interleaving=true";
	const bool bRepetitionsGiven = std::any_of(Arguments.begin(), Arguments.end(),
		[](const char* Argument) { return std::string(Argument).rfind("--benchmark_repetitions", 0) == 0; });
	if (!bRepetitionsGiven)
	{
		Arguments.insert(Arguments.begin() + 1, {Repetitions.data(), AggregatesOnly.data(), Interleaving.data()});
	}
	int32 Count = static_cast<int32>(Arguments.size());
	benchmark::Initialize(&Count, Arguments.data());
	FSummaryReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	return BenchmarkFailure::GetExitCode();
}
