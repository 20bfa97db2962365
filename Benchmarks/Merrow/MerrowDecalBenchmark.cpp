// Cost of one decal operation of UMerrowSampler against the number of decals stored (10, 100, 1000). After the runs,
// each operation's time is given as a ratio to its own time with 10 decals stored, measured in the same run. A sampler
// that does not store its decals fails the benchmark, and the program then exits non-zero.
#include "CoreMinimal.h"
#include "BenchmarkFailure.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "MerrowInstance.h"
#include "MerrowSampler.h"
#include "ReferenceSkeleton.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
	const FName Hand(TEXT("hand"));

	/** An actor with a two-bone skeletal mesh and a sampler holding Stored decals a few units apart. */
	class FDecalBench
	{
	public:
		FDecalBench(int32 Stored, float MinDecalDistance)
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			Actor = World->SpawnActor<AActor>();
			USkeletalMesh* SkeletalMesh = NewObject<USkeletalMesh>(GetTransientPackage());
			FReferenceSkeletonModifier Modifier(SkeletalMesh->GetRefSkeleton(), nullptr);
			Modifier.Add(FMeshBoneInfo(TEXT("root"), TEXT("root"), INDEX_NONE), FTransform::Identity);
			Modifier.Add(FMeshBoneInfo(Hand, Hand.ToString(), 0),
				FTransform(FRotator(30.0, 10.0, 0.0), FVector(0.0, 0.0, 50.0)));
			USkeletalMeshComponent* Mesh = NewObject<USkeletalMeshComponent>(Actor);
			Mesh->SetSkeletalMesh(SkeletalMesh);
			Mesh->RegisterComponent();
			Actor->SetRootComponent(Mesh);
			Sampler = NewObject<UMerrowSampler>(Actor);
			Sampler->OverlayBlendMaterial = NewObject<UMaterial>(GetTransientPackage());
			Sampler->MaxDecals = 3276;
			Sampler->MinDecalDistance = MinDecalDistance;
			Sampler->RegisterComponent();
			for (int32 Index = 0; Index < Stored; ++Index)
			{
				Spawn(Index, Index);
			}
		}

		~FDecalBench() { World->DestroyWorld(false); }

		// Every decal spawned in the set-up has its slot; false (with the benchmark failed) otherwise.
		bool CheckStored(benchmark::State& State, int32 Stored) const
		{
			if (Sampler->GetSamplerState().DecalLocations.Num() == Stored)
			{
				return true;
			}
			BenchmarkFailure::Fail(State, "the sampler did not store the decals of the set-up");
			return false;
		}

		// Decal N lies N * 5 units along X: never within the default minimum distance of another.
		int32 Spawn(int32 Position, int32 Index)
		{
			return Sampler->SpawnDecal(FVector(Position * 5.0, 0.0, 50.0), FQuat::Identity, Hand, 10.f, 0, Index);
		}

		UWorld* World = nullptr;
		AActor* Actor = nullptr;
		UMerrowSampler* Sampler = nullptr;
	};

	// Rewrites one stored slot: the spawn path without growth.
	void SpawnIntoSlot(benchmark::State& State, float MinDecalDistance)
	{
		const int32 Stored = static_cast<int32>(State.range(0));
		FDecalBench Bench(Stored, MinDecalDistance);
		if (!Bench.CheckStored(State, Stored))
		{
			return;
		}
		int32 Step = 0;
		for (auto _ : State)
		{
			const int32 Slot = Step++ % Stored;
			benchmark::DoNotOptimize(Bench.Spawn(Slot, Slot));
		}
		State.SetItemsProcessed(State.iterations());
	}

	void BM_SpawnDecal_NoMinDistance(benchmark::State& State)
	{
		SpawnIntoSlot(State, 0.f);
	}
	// The minimum-distance test compares with every stored location, so this one grows with the store.
	void BM_SpawnDecal_MinDistance10(benchmark::State& State)
	{
		SpawnIntoSlot(State, 10.f);
	}

	// Frees a slot and takes it back with an automatic spawn.
	void BM_RemoveAndRespawn(benchmark::State& State)
	{
		const int32 Stored = static_cast<int32>(State.range(0));
		FDecalBench Bench(Stored, 0.f);
		if (!Bench.CheckStored(State, Stored))
		{
			return;
		}
		int32 Step = 0;
		for (auto _ : State)
		{
			const int32 Slot = Step++ % Stored;
			Bench.Sampler->RemoveDecal(Slot);
			// An automatic spawn answers -1 when nothing was spawned.
			if (Bench.Spawn(Slot, -1) < 0)
			{
				BenchmarkFailure::Fail(State, "the automatic spawn stored nothing");
				return;
			}
		}
		State.SetItemsProcessed(State.iterations());
	}

	// Places one instance component's decal again, as after an edit or a move.
	void BM_UpdateInstance(benchmark::State& State)
	{
		const int32 Stored = static_cast<int32>(State.range(0));
		FDecalBench Bench(Stored, 0.f);
		if (!Bench.CheckStored(State, Stored))
		{
			return;
		}
		UMerrowInstance* Instance = NewObject<UMerrowInstance>(Bench.Actor);
		Instance->Index = 0;
		Instance->AttachToComponent(Bench.Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform,
			Hand);
		Instance->RegisterComponent();
		for (auto _ : State)
		{
			Instance->UpdateDecal();
		}
		State.SetItemsProcessed(State.iterations());
	}
}

BENCHMARK(BM_SpawnDecal_NoMinDistance)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SpawnDecal_MinDistance10)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_RemoveAndRespawn)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_UpdateInstance)->Arg(10)->Arg(100)->Arg(1000);

namespace
{
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		virtual void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Result : Runs)
			{
				// With repetitions, the median of each benchmark stands for it.
				const bool bStandsForRun =
					Result.run_type == Run::RT_Aggregate ? Result.aggregate_name == "median" : Result.repetitions <= 1;
				if (bStandsForRun)
				{
					CpuTimes[Result.run_name.str()] = Result.GetAdjustedCPUTime();
				}
			}
		}

		virtual void Finalize() override
		{
			ConsoleReporter::Finalize();
			std::printf("\nTime per operation relative to 10 decals stored:\n");
			for (const auto& [Name, Time] : CpuTimes)
			{
				const std::string Family = Name.substr(0, Name.rfind('/'));
				const auto Reference = CpuTimes.find(Family + "/10");
				if (Reference != CpuTimes.end() && Reference->second > 0.0)
				{
					std::printf("  %-40s %6.2f\n", Name.c_str(), Time / Reference->second);
				}
			}
		}

	private:
		std::map<std::string, double> CpuTimes;
	};
}

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	return BenchmarkFailure::GetExitCode();
}
