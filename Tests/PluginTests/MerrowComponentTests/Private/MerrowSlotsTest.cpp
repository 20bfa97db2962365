/*
 * Checks how the sampler chooses slots, refuses decals that are too close, sizes its data target
 * and fills the last info value. The tables of cases use a new scene for each row, so no slot,
 * location or target width carries over. A slot is five texels wide in a target one texel high,
 * and DecodeSlot reads it back to show what was drawn. GetSamplerState shows what the sampler
 * remembers, which can reach beyond the target's texels. MaxDecals has to be set before the target
 * is created, since the width then stays fixed.
 */
#include "MerrowTestScene.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"

using namespace Merrow::Tests;

namespace
{
	constexpr EAutomationTestFlags MerrowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	enum class ESlotOp
	{
		// Spawn with Arg as the Index argument (-1: automatic).
		Spawn,
		// Arg is the slot to free and may be out of range on purpose.
		Remove,
		// Arg is not used.
		Clear,
	};

	// One call on the sampler. ExpectedSlot is compared for spawns only, so the other steps leave
	// it at its default.
	struct FSlotStep
	{
		ESlotOp Op;
		int32 Arg;
		// The slot a spawn returns.
		int32 ExpectedSlot = INDEX_NONE;
	};

	int32 SpawnAt(UMerrowSampler* Sampler, double X, int32 Index)
	{
		return Sampler->SpawnDecal(FVector(X, 0.0, 0.0), FQuat::Identity, NAME_None, 10.f, 0, Index);
	}

	// Reads the first registered instance. Before the set-up there is none, and the result is -1,
	// a value that no case expects.
	float DecalLastOf(UMerrowSampler* Sampler)
	{
		return Sampler->Materials.Num() > 0 ? Sampler->Materials[0]->K2_GetScalarParameterValue(TEXT("DecalLast"))
											: -1.f;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowSlotReuseTest, "Merrow.Sampler.SlotReuse", MerrowTestFlags)

// Automatic spawns take freed slots first (first in, first out), then walk the slots and wrap; removing and clearing
// leave the texels of the slot black.
bool FMerrowSlotReuseTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		int32 MaxDecals;
		TArray<FSlotStep> Steps;
		// The slot the walk stands on. With no freed slots waiting, the next automatic spawn takes
		// the one after it, or slot 0 past the end.
		int32 ExpectedLastDecalIndex;
		TArray<int32> ExpectedEmptyIndexes;
		// Equals the number of stored locations, and a removal does not lower it: with slots 0, 1
		// and 2 drawn and then 2 and 0 freed it is still 3.
		float ExpectedDecalLast;
	};
	// AutoN is an automatic spawn that must land in slot N.
	const FSlotStep Auto0{ESlotOp::Spawn, -1, 0};
	const FSlotStep Auto1{ESlotOp::Spawn, -1, 1};
	const FSlotStep Auto2{ESlotOp::Spawn, -1, 2};
	const FSlotStep Auto3{ESlotOp::Spawn, -1, 3};
	const FSlotStep Auto4{ESlotOp::Spawn, -1, 4};
	// Five spawns into 4 slots end on slot 0 again, and the locations stay at 4. An explicit slot
	// 7 after three decals grows the locations from 3 to 8, and LastDecalIndex becomes 8 with
	// them. After a clear the walk stands at 0, so the next spawn takes slot 1, and its location
	// needs an array of 2, which gives a DecalLast of 2.
	const FCase Cases[] = {
		{TEXT("a fresh sampler walks the slots and wraps"), 4, {Auto0, Auto1, Auto2, Auto3, Auto0}, 0, {}, 4.f},
		{TEXT("a freed slot is reused, then the walk goes on after it"), 8,
			{Auto0, Auto1, Auto2, Auto3, Auto4, {ESlotOp::Remove, 3}, Auto3, Auto4}, 4, {}, 5.f},
		{TEXT("a slot freed twice is reused once"), 8,
			{Auto0, Auto1, Auto2, Auto3, Auto4, {ESlotOp::Remove, 3}, {ESlotOp::Remove, 3}, Auto3}, 3, {}, 5.f},
		{TEXT("removing slot -1 changes nothing"), 8, {Auto0, Auto1, {ESlotOp::Remove, -1}, Auto2}, 2, {}, 3.f},
		{TEXT("after a clear the walk starts again at slot 1"), 8, {Auto0, Auto1, Auto2, {ESlotOp::Clear, 0}, Auto1}, 1,
			{}, 2.f},
		{TEXT("an explicit slot grows the locations and moves the walk past them"), 100,
			{Auto0, Auto1, Auto2, {ESlotOp::Spawn, 7, 7}}, 8, {}, 8.f},
		{TEXT("freed slots wait in order"), 8, {Auto0, Auto1, Auto2, {ESlotOp::Remove, 2}, {ESlotOp::Remove, 0}}, 2,
			{2, 0}, 3.f},
		{TEXT("removing a slot beyond the texture is ignored"), 4, {Auto0, Auto1, {ESlotOp::Remove, 10}, Auto2}, 2, {},
			3.f},
		{TEXT("an explicit slot beyond the texture is stored, not drawn"), 4, {Auto0, {ESlotOp::Spawn, 6, 6}}, 7, {},
			7.f},
	};

	for (const FCase& Case : Cases)
	{
		FMerrowTestScene Scene;
		UMerrowSampler* Sampler = Scene.Sampler;
		// Must come before the first step, because the first spawn creates the target with this
		// capacity.
		Sampler->MaxDecals = Case.MaxDecals;
		double X = 0.0;
		for (const FSlotStep& Step : Case.Steps)
		{
			switch (Step.Op)
			{
			case ESlotOp::Spawn:
			{
				// Each spawn gets its own X, so the decoded location tells which spawn wrote the
				// slot last.
				X += 10.0;
				const int32 Slot = SpawnAt(Sampler, X, Step.Arg);
				TestEqual(FString::Printf(TEXT("%s: slot of a spawn"), Case.What), Slot, Step.ExpectedSlot);
				// An explicit slot can lie beyond the target: with 4 decals, slot 6 is returned
				// and stored but has no texels, and decoding it gives a zero location.
				if (Slot < Case.MaxDecals)
				{
					TestHalfNear(*this, FString::Printf(TEXT("%s: location in slot %d"), Case.What, Slot),
						DecodeSlot(Sampler->GetDataTarget(), Slot).Location, FVector(X, 0.0, 0.0));
				}
				else
				{
					TestTrue(FString::Printf(TEXT("%s: slot %d has no texels"), Case.What, Slot),
						DecodeSlot(Sampler->GetDataTarget(), Slot).Location.IsZero());
				}
				break;
			}
			case ESlotOp::Remove:
				Sampler->RemoveDecal(Step.Arg);
				// Slots -1 and 10 of the table have no texels to look at. For them the state
				// checks after the loop show that nothing changed.
				if (Step.Arg >= 0 && Step.Arg < Case.MaxDecals)
				{
					TestTrue(FString::Printf(TEXT("%s: slot %d is black after its removal"), Case.What, Step.Arg),
						DecodeSlot(Sampler->GetDataTarget(), Step.Arg).IsFree());
				}
				break;
			case ESlotOp::Clear:
				Sampler->ClearAllDecals();
				TestTrue(FString::Printf(TEXT("%s: slot 0 is black after the clear"), Case.What),
					DecodeSlot(Sampler->GetDataTarget(), 0).IsFree());
				break;
			}
		}
		const FMerrowSamplerState State = Sampler->GetSamplerState();
		TestEqual(FString::Printf(TEXT("%s: LastDecalIndex"), Case.What), State.LastDecalIndex,
			Case.ExpectedLastDecalIndex);
		TestEqual(FString::Printf(TEXT("%s: EmptyIndexes"), Case.What), State.EmptyIndexes, Case.ExpectedEmptyIndexes);
		TestEqual(FString::Printf(TEXT("%s: DecalLast"), Case.What), DecalLastOf(Sampler), Case.ExpectedDecalLast);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowMinDecalDistanceTest, "Merrow.Sampler.MinDecalDistance", MerrowTestFlags)

// MinDecalDistance is compared with the squared distance to every stored location except the slot being rewritten.
bool FMerrowMinDecalDistanceTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		float MinDecalDistance;
		double SecondX;
		int32 SecondIndex;
		int32 ExpectedSlot;
	};
	// The first decal lies at 100, and the limit is not squared. At 103 the squared distance is 9,
	// below 10, so the spawn is refused, while at 104 it is 16 and passes. At 101 it is only 1,
	// but slot 0 is the one being rewritten and is left out. At 102 it is 4, and the refused spawn
	// returns the 5 it was given.
	const FCase Cases[] = {
		{TEXT("3 units from a decal with 10: refused"), 10.f, 103.0, -1, -1},
		{TEXT("4 units from a decal with 10: accepted"), 10.f, 104.0, -1, 1},
		{TEXT("half a unit away with 0: accepted"), 0.f, 100.5, -1, 1},
		{TEXT("rewriting the decal's own slot: accepted"), 10.f, 101.0, 0, 0},
		{TEXT("refused into an explicit slot: the slot argument comes back"), 10.f, 102.0, 5, 5},
	};
	for (const FCase& Case : Cases)
	{
		FMerrowTestScene Scene;
		Scene.Sampler->MinDecalDistance = Case.MinDecalDistance;
		TestEqual(FString::Printf(TEXT("%s: first decal"), Case.What), SpawnAt(Scene.Sampler, 100.0, -1), 0);
		TestEqual(Case.What, SpawnAt(Scene.Sampler, Case.SecondX, Case.SecondIndex), Case.ExpectedSlot);
	}
	FMerrowTestScene Scene;
	Scene.Sampler->MinDecalDistance = 10.f;
	SpawnAt(Scene.Sampler, 100.0, -1);
	// Returns 5 although it is refused, so the length of the locations has to tell: had it been
	// accepted, slot 5 would have grown them to 6.
	SpawnAt(Scene.Sampler, 102.0, 5);
	TestEqual(TEXT("a refused spawn leaves the locations as they were"),
		Scene.Sampler->GetSamplerState().DecalLocations.Num(), 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowCapacityTest, "Merrow.Sampler.Capacity", MerrowTestFlags)

// The data target holds 1 to 3276 decals; once it exists, its width decides the slots and "DecalMax".
bool FMerrowCapacityTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		int32 MaxDecals;
		int32 ExpectedWidth;
		bool bWarns;
	};
	// Values outside the range are moved to its nearest end: 0 and -3 become 1 decal of 5 texels,
	// and 5000 becomes 3276 decals, 3276 * 5 = 16380 texels.
	const FCase Cases[] = {{0, 5, true}, {-3, 5, true}, {1, 5, false}, {3276, 16380, false}, {5000, 16380, true}};
	// Counted before the cases run, because the expected number of messages has to be given in
	// advance. Three rows warn, and each of them only once, although it asks for the target and
	// then spawns.
	int32 NumWarnings = 0;
	for (const FCase& Case : Cases)
	{
		NumWarnings += Case.bWarns ? 1 : 0;
	}
	AddExpectedError(TEXT("is outside 1..3276"), EAutomationExpectedErrorFlags::Contains, NumWarnings);
	for (const FCase& Case : Cases)
	{
		FMerrowTestScene Scene;
		Scene.Sampler->MaxDecals = Case.MaxDecals;
		// Asking for the target creates it, so the width can be checked before there is any decal.
		UTextureRenderTarget2D* Target = Scene.Sampler->GetDataTarget();
		if (!TestNotNull(FString::Printf(TEXT("target for MaxDecals %d"), Case.MaxDecals), Target))
		{
			continue;
		}
		TestEqual(FString::Printf(TEXT("width for MaxDecals %d"), Case.MaxDecals), Target->SizeX, Case.ExpectedWidth);
		TestEqual(FString::Printf(TEXT("height for MaxDecals %d"), Case.MaxDecals), Target->SizeY, 1);
		TestEqual(FString::Printf(TEXT("first automatic slot for MaxDecals %d"), Case.MaxDecals),
			SpawnAt(Scene.Sampler, 10.0, -1), 0);
		// With a single slot the walk has nowhere else to go, and the second decal overwrites the
		// first.
		if (Case.ExpectedWidth == 5)
		{
			TestEqual(FString::Printf(TEXT("second automatic slot for MaxDecals %d wraps"), Case.MaxDecals),
				SpawnAt(Scene.Sampler, 20.0, -1), 0);
		}
	}

	FMerrowTestScene Scene;
	Scene.Sampler->MaxDecals = 3;
	TestEqual(TEXT("first slot"), SpawnAt(Scene.Sampler, 10.0, -1), 0);
	// The target already exists with 3 slots, so the new value changes no capacity. The walk goes
	// 0, 1, 2 and back to 0, and the message comes once for the three spawns that follow.
	Scene.Sampler->MaxDecals = 10;
	AddExpectedError(TEXT("slots follow the target"), EAutomationExpectedErrorFlags::Contains, 1);
	TestEqual(TEXT("second slot after MaxDecals grew"), SpawnAt(Scene.Sampler, 20.0, -1), 1);
	TestEqual(TEXT("third slot"), SpawnAt(Scene.Sampler, 30.0, -1), 2);
	TestEqual(TEXT("the walk wraps at the target's capacity"), SpawnAt(Scene.Sampler, 40.0, -1), 0);
	// Setting the main mesh again registers the overlay instance again, with its parameters set anew.
	Scene.Sampler->SetMeshComponent(Scene.MeshComponent, false);
	UMaterialInstanceDynamic* Overlay = Scene.Sampler->OverlayBlendMaterialDynamic;
	if (TestNotNull(TEXT("overlay instance"), Overlay))
	{
		// 3 slots of 5 texels give 15. A value taken from the changed MaxDecals would be 50.
		TestEqual(TEXT("DecalMax is the target's width"), Overlay->K2_GetScalarParameterValue(TEXT("DecalMax")), 15.f);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowAdditionalDataTest, "Merrow.Sampler.AdditionalData", MerrowTestFlags)

// The Z of a decal's info: nothing, the world's time (none in a preview world) or the bone's index.
bool FMerrowAdditionalDataTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		EWorldType::Type WorldType;
		EMerrowAdditionalData AdditionalData;
		FName Bone;
		// The Z expected in the decoded info, widened to double for the comparison.
		float Expected;
	};
	// The two time rows differ only in the type of world, so the 0 comes from the preview world
	// and not from the clock. A name that is no bone gives -1, which cannot be mistaken for a bone
	// index.
	const FCase Cases[] = {
		{TEXT("no additional data"), EWorldType::Game, NoAdditionalData, HandBone, 0.f},
		{TEXT("spawn time in a game world"), EWorldType::Game, SpawnTime, HandBone, 12.5f},
		{TEXT("spawn time in a preview world"), EWorldType::EditorPreview, SpawnTime, HandBone, 0.f},
		{TEXT("bone index of a bone"), EWorldType::Game, DecalBoneID, SpineBone, 1.f},
		{TEXT("bone index of a name that is no bone"), EWorldType::Game, DecalBoneID, TEXT("tail"), -1.f},
	};
	for (const FCase& Case : Cases)
	{
		FMerrowTestScene Scene(Case.WorldType);
		// Set before the spawn, which reads the time once. 12.5 has an exact binary form, so it
		// can be compared without a tolerance.
		Scene.World->TimeSeconds = 12.5;
		Scene.Sampler->AdditionalData = Case.AdditionalData;
		// The remaining arguments keep their defaults, as only the Z of the info is checked. The
		// returned slot is decoded, so the unknown bone still has to get a decal.
		const int32 Slot = Scene.Sampler->SpawnDecal(FVector(10.0, 0.0, 0.0), FQuat::Identity, Case.Bone);
		TestEqual(Case.What, DecodeSlot(Scene.Sampler->GetDataTarget(), Slot).Info.Z,
			static_cast<double>(Case.Expected));
	}
	return true;
}

#endif
