/*
 * Counts the rendering work behind each sampler operation and checks what is kept when the engine
 * gives no canvas. The first test sends a table of operations through one sampler, so the rows
 * build on each other and their order matters. For each row it resets the counters of
 * FStandInRendering, runs the operation and compares the counts with the row. The second test
 * draws one decal normally, then switches the canvas off for the rest of its scope and compares
 * texels, stored state and material parameters.
 */
#include "MerrowTestScene.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/TextureRenderTarget2D.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"
#include "Testing/StandInRendering.h"

using namespace Merrow::Tests;

namespace
{
	constexpr EAutomationTestFlags MerrowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Index -1 asks for an automatic slot, and a value from 0 up names the slot to write.
	int32 SpawnAt(UMerrowSampler* Sampler, double X, int32 Index = -1)
	{
		return Sampler->SpawnDecal(FVector(X, 0.0, 60.0), FQuat::Identity, HandBone, 10.f, 1, Index);
	}

	// Builds a stored decal by hand for SetSamplerState, without going through a spawn. The basis
	// is unrotated, and Info carries the size in X, here 10.
	FMerrowData DecalAt(int32 Index, const FVector& Location)
	{
		FMerrowData Data;
		Data.Index = Index;
		Data.DecalLocation = Location;
		Data.BasisX = FVector::XAxisVector;
		Data.BasisY = FVector::YAxisVector;
		Data.BasisZ = FVector::ZAxisVector;
		Data.Info = FVector(10.0, 0.0, 0.0);
		return Data;
	}

	// Looks the parameter up with the sampler's own association and layer. It needs a spawn before
	// it, since the first spawn makes the overlay instance. The start value -1 differs from the 0
	// and 1 expected below, so a lookup that sets nothing fails the test.
	float DecalLast(const UMerrowSampler* Sampler)
	{
		float Value = -1.f;
		Sampler->OverlayBlendMaterialDynamic->GetScalarParameterValue(FMaterialParameterInfo(TEXT("DecalLast"),
																		  Sampler->Association, Sampler->LayerIndex),
			Value);
		return Value;
	}

	// The engine gives no canvas while this lives.
	struct FScopedNoCanvas
	{
		FScopedNoCanvas() { FStandInRendering::SetFailCanvas(true); }
		// The switch is global, so it has to be turned back at the end of the scope, or later
		// tests would have no canvas either. It is set to false whatever it was before, so two of
		// these must not overlap.
		~FScopedNoCanvas() { FStandInRendering::SetFailCanvas(false); }
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowCanvasSessionsTest, "Merrow.Sampler.CanvasSessions", MerrowTestFlags)

// What each operation asks of the renderer: one canvas session of five one-texel lines per decal drawn, however many
// decals are stored, nothing for what is refused, and "DecalLast" set once on each material per change.
bool FMerrowCanvasSessionsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Operation;
		TFunction<void(UMerrowSampler*)> Run;
		int32 Sessions;
		int32 Lines;
		int32 Clears;
		int32 TargetsCreated;
		// Growth of the overlay instance's parameter log, which is kept apart from FCounters.
		int32 ParameterSets;
	};
	FMerrowTestScene Scene;
	UMerrowSampler* Sampler = Scene.Sampler;
	// One decal costs 1 session and 5 lines, so forty spawns give 40 and 200. The last row adds up
	// a clear and three drawn decals: 1 clear, 3 sessions, 15 lines and 1 + 3 = 4 parameter sets.
	const FCase Cases[] = {
		{TEXT("first spawn (sets up the target and the overlay)"), [](UMerrowSampler* S) { SpawnAt(S, 0.0); }, 1, 5, 0,
			1, 4},
		{TEXT("forty spawns"),
			[](UMerrowSampler* S)
	{
		for (int32 N = 1; N <= 40; ++N)
		{
			SpawnAt(S, N * 5.0);
		}
	}, 40, 200, 0, 0, 40},
		{TEXT("a spawn with forty-one decals stored"), [](UMerrowSampler* S) { SpawnAt(S, 500.0); }, 1, 5, 0, 0, 1},
		{TEXT("a spawn into a stored slot"), [](UMerrowSampler* S) { SpawnAt(S, 600.0, 3); }, 1, 5, 0, 0, 1},
		{TEXT("a spawn refused by the minimum distance"),
			[](UMerrowSampler* S)
	{
		// 501 lies 1 unit from the decal at 500, and 1 squared is less than 10, so the spawn is
		// refused. The distance goes back to 0 for the rows that follow.
		S->MinDecalDistance = 10.f;
		SpawnAt(S, 501.0);
		S->MinDecalDistance = 0.f;
	}, 0, 0, 0, 0, 0},
		{TEXT("a removal"), [](UMerrowSampler* S) { S->RemoveDecal(7); }, 1, 5, 0, 0, 0},
		{TEXT("a removal of slot -1"), [](UMerrowSampler* S) { S->RemoveDecal(-1); }, 0, 0, 0, 0, 0},
		{TEXT("a removal beyond the target"), [](UMerrowSampler* S) { S->RemoveDecal(S->MaxDecals); }, 0, 0, 0, 0, 0},
		{TEXT("a clear"), [](UMerrowSampler* S) { S->ClearAllDecals(); }, 0, 0, 1, 0, 1},
		{TEXT("a state with three decals"),
			[](UMerrowSampler* S)
	{
		FMerrowSamplerState State;
		for (int32 Index : {2, 5, 9})
		{
			State.Decals.Add(Index, DecalAt(Index, FVector(Index, 0.0, 0.0)));
		}
		S->SetSamplerState(State);
	}, 3, 15, 1, 0, 4},
	};
	for (const FCase& Case : Cases)
	{
		// The log grows over the whole table, so only its growth during this row counts. Before
		// the first row there is no overlay instance yet, and the count starts from 0.
		const int32 ParameterSetsBefore = Sampler->OverlayBlendMaterialDynamic
			? FStandInRendering::GetSetParameterLog(*Sampler->OverlayBlendMaterialDynamic).Num()
			: 0;
		FStandInRendering::ResetCounters();
		Case.Run(Sampler);
		const FStandInRendering::FCounters Counters = FStandInRendering::GetCounters();
		TestEqual(FString::Printf(TEXT("%s: canvas sessions"), Case.Operation), Counters.CanvasDraws, Case.Sessions);
		TestEqual(FString::Printf(TEXT("%s: lines"), Case.Operation), Counters.Lines, Case.Lines);
		TestEqual(FString::Printf(TEXT("%s: clears"), Case.Operation), Counters.Clears, Case.Clears);
		TestEqual(FString::Printf(TEXT("%s: targets created"), Case.Operation), Counters.RenderTargetsCreated,
			Case.TargetsCreated);
		if (TestNotNull(TEXT("overlay instance"), Sampler->OverlayBlendMaterialDynamic.Get()))
		{
			TestEqual(FString::Printf(TEXT("%s: material parameters set"), Case.Operation),
				FStandInRendering::GetSetParameterLog(*Sampler->OverlayBlendMaterialDynamic).Num()
					- ParameterSetsBefore,
				Case.ParameterSets);
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowNoCanvasTest, "Merrow.Sampler.NoCanvas", MerrowTestFlags)

// Without a canvas no texel is written: a drawn decal's location is stored all the same, but its slot is not taken out
// of the freed slots and the materials do not hear of it; a removal frees the slot but leaves its texels.
bool FMerrowNoCanvasTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Scene;
	UMerrowSampler* Sampler = Scene.Sampler;
	TestEqual(TEXT("a decal drawn while the canvas works"), SpawnAt(Sampler, 0.0), 0);
	const FDecodedDecal Drawn = DecodeSlot(Sampler->GetDataTarget(), 0);
	// Declared only after slot 0 has been drawn and decoded, so there are real texels to compare
	// with once drawing fails.
	FScopedNoCanvas NoCanvas;

	TestEqual(TEXT("a spawn still takes its slot"), SpawnAt(Sampler, 20.0), 1);
	TestTrue(TEXT("its texels stay free"), DecodeSlot(Sampler->GetDataTarget(), 1).IsFree());
	TestEqual(TEXT("its location is stored"), Sampler->GetSamplerState().DecalLocations.Num(), 2);
	TestEqual(TEXT("the materials do not hear of it"), DecalLast(Sampler), 1.f);

	Sampler->RemoveDecal(0);
	TestEqual(TEXT("a removal frees the slot"), Sampler->GetSamplerState().EmptyIndexes, TArray<int32>{0});
	TestEqual(TEXT("but leaves its texels"), DecodeSlot(Sampler->GetDataTarget(), 0).Info, Drawn.Info);

	FMerrowSamplerState State;
	State.Decals.Add(2, DecalAt(2, FVector(1.0, 2.0, 3.0)));
	// Slot 2 is given both as a decal and as a freed slot, to show that a decal that cannot be
	// drawn does not take its slot out of the list.
	State.EmptyIndexes = {2};
	Sampler->SetSamplerState(State);
	const FMerrowSamplerState After = Sampler->GetSamplerState();
	// Slot 2 needs an array of 3 locations, so the redrawn decal is the last of them.
	TestEqual(TEXT("a redrawn decal's location is stored"), After.DecalLocations.Num(), 3);
	TestEqual(TEXT("at its slot"), After.DecalLocations.Last(), FVector(1.0, 2.0, 3.0));
	TestEqual(TEXT("its slot stays among the freed ones"), After.EmptyIndexes, TArray<int32>{2});
	TestEqual(TEXT("the materials keep DecalLast of the clear"), DecalLast(Sampler), 0.f);
	TestTrue(TEXT("its texels stay free"), DecodeSlot(Sampler->GetDataTarget(), 2).IsFree());
	return true;
}

#endif
