/*
 * Exercises how a sampler's decal slots survive being saved, loaded and cloned. Each block builds
 * its own scenes, spawns decals through SpawnAt, then compares two views of the result: the texels
 * decoded from the data target and the bookkeeping copied out of GetSamplerState. The loading or
 * cloning sampler mostly starts with a decal of its own, so a call that changed nothing would be
 * noticed. Spawn checks come after the state checks, because a spawn changes the freed slots they
 * look at.
 */
#include "MerrowTestScene.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/TextureRenderTarget2D.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"

using namespace Merrow::Tests;

namespace
{
	constexpr EAutomationTestFlags MerrowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Rotation, bone and the last two arguments are fixed, so decals from this helper differ by
	// location alone. Returns the slot the sampler picked, which the tests use to see whether a
	// freed slot was taken again.
	int32 SpawnAt(UMerrowSampler* Sampler, const FVector& Location)
	{
		return Sampler->SpawnDecal(Location, FRotator(0.0, 30.0, 0.0).Quaternion(), HandBone, 8.f, 2);
	}

	// Compares exactly, without tolerance: both sides are decoded from the same half-float format,
	// so equal texels give equal numbers. Alpha is left out, and two cleared slots count as equal,
	// so a caller that needs a real decal has to check IsFree as well.
	bool SameTexels(const FDecodedDecal& A, const FDecodedDecal& B)
	{
		return A.Location == B.Location && A.BasisX == B.BasisX && A.BasisY == B.BasisY && A.BasisZ == B.BasisZ
			&& A.Info == B.Info;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowSaveLoadTest, "Merrow.Sampler.SaveLoad", MerrowTestFlags)

// A saved slot brings back the decal store; with EnableSaveGame the decals are drawn again, removed ones stay removed.
bool FMerrowSaveLoadTest::RunTest(const FString& Parameters)
{
	{
		FScopedSaveSlot Slot(TEXT("RoundTrip"));
		FMerrowTestScene Saved;
		Saved.Sampler->EnableSaveGame = true;
		SpawnAt(Saved.Sampler, FVector(10.0, 0.0, 60.0));
		SpawnAt(Saved.Sampler, FVector(20.0, 5.0, 70.0));
		SpawnAt(Saved.Sampler, FVector(30.0, -5.0, 80.0));
		// Freeing the middle one of slots 0, 1 and 2 leaves a gap rather than a shorter list: two
		// decals recorded, slot 1 free, last slot still 2.
		Saved.Sampler->RemoveDecal(1);
		Saved.Sampler->SaveSampler(Slot.Name, 0);

		FMerrowTestScene Loaded;
		Loaded.Sampler->EnableSaveGame = true;
		// Occupies slot 0 with a different location, so the comparison of slot 0 below fails if
		// loading keeps the old texels.
		SpawnAt(Loaded.Sampler, FVector(0.0, 40.0, 40.0));
		Loaded.Sampler->LoadSampler(Slot.Name, 0);
		for (int32 Index : {0, 2})
		{
			TestTrue(FString::Printf(TEXT("slot %d drawn again with the saved texels"), Index),
				SameTexels(DecodeSlot(Loaded.Sampler->GetDataTarget(), Index),
					DecodeSlot(Saved.Sampler->GetDataTarget(), Index)));
		}
		// IsFree also wants an alpha of 1, so a target that could not be read, which decodes as
		// all zero, does not pass as a removed decal.
		TestTrue(TEXT("the removed decal stays removed"), DecodeSlot(Loaded.Sampler->GetDataTarget(), 1).IsFree());
		const FMerrowSamplerState State = Loaded.Sampler->GetSamplerState();
		TestEqual(TEXT("decals recorded"), State.Decals.Num(), 2);
		TestEqual(TEXT("locations"), State.DecalLocations, Saved.Sampler->GetSamplerState().DecalLocations);
		TestEqual(TEXT("freed slots"), State.EmptyIndexes, TArray<int32>{1});
		TestEqual(TEXT("last slot"), State.LastDecalIndex, 2);
		// Kept for last because it uses up the freed slot. Without the restored list the spawn
		// would not return 1, as slot 2 is the last one used.
		TestEqual(TEXT("the next automatic spawn reuses the freed slot"),
			SpawnAt(Loaded.Sampler, FVector(50.0, 0.0, 0.0)), 1);
	}
	{
		FScopedSaveSlot Slot(TEXT("BookkeepingOnly"));
		FMerrowTestScene Saved;
		SpawnAt(Saved.Sampler, FVector(10.0, 0.0, 60.0));
		SpawnAt(Saved.Sampler, FVector(20.0, 5.0, 70.0));
		Saved.Sampler->SaveSampler(Slot.Name, 0);
		FMerrowTestScene Loaded;
		// Gives slot 0 a decal before loading; otherwise the cleared texture expected below could
		// simply be an untouched one.
		SpawnAt(Loaded.Sampler, FVector(0.0, 40.0, 40.0));
		Loaded.Sampler->LoadSampler(Slot.Name, 0);
		TestTrue(TEXT("without EnableSaveGame the texture ends cleared"),
			DecodeSlot(Loaded.Sampler->GetDataTarget(), 0).IsFree());
		const FMerrowSamplerState State = Loaded.Sampler->GetSamplerState();
		TestEqual(TEXT("locations come back"), State.DecalLocations.Num(), 2);
		TestEqual(TEXT("last slot comes back"), State.LastDecalIndex, 1);
		TestEqual(TEXT("nothing recorded"), State.Decals.Num(), 0);
	}
	{
		// A slot written elsewhere may hold slots no sampler could have made.
		FScopedSaveSlot Slot(TEXT("Foreign"));
		// Fills the save object by hand, so it can hold values that spawning and removing do not
		// produce.
		UMerrowSamplerSave* Foreign = NewObject<UMerrowSamplerSave>();
		FMerrowData Negative;
		Negative.Index = -4;
		Negative.Info = FVector(5.0, 0.0, 0.0);
		// Copies Negative, so both entries carry the same Info and the slot number is what gets
		// one of them skipped.
		FMerrowData Valid = Negative;
		Valid.Index = 2;
		Valid.DecalLocation = FVector(1.0, 2.0, 3.0);
		Foreign->SamplerState.Decals.Add(-4, Negative);
		Foreign->SamplerState.Decals.Add(2, Valid);
		// Just 1 lies inside the texture; -1 and 70000 fall off either end, which gives the count
		// of 2 in the expected message below.
		Foreign->SamplerState.EmptyIndexes = {-1, 1, 70000};
		Foreign->SamplerState.LastDecalIndex = -9;
		TestTrue(TEXT("foreign slot written"), UGameplayStatics::SaveGameToSlot(Foreign, Slot.Name, 0));

		FMerrowTestScene Loaded;
		// Expected errors are registered before the load that logs them. An unexpected error would
		// fail the test, and so would an expected one that does not appear.
		AddExpectedError(TEXT("skipping a decal with slot -4"));
		AddExpectedError(TEXT("skipping 2 freed slots"));
		Loaded.Sampler->LoadSampler(Slot.Name, 0);
		TestHalfNear(*this, TEXT("the valid decal is drawn"), DecodeSlot(Loaded.Sampler->GetDataTarget(), 2).Location,
			Valid.DecalLocation);
		const FMerrowSamplerState State = Loaded.Sampler->GetSamplerState();
		// The valid decal sits in slot 2, so the locations need entries 0 to 2, three in all.
		TestEqual(TEXT("locations stop at the valid decal"), State.DecalLocations.Num(), 3);
		TestEqual(TEXT("only freed slots inside the texture are kept"), State.EmptyIndexes, TArray<int32>{1});
		TestEqual(TEXT("the walk starts from the first slot"), State.LastDecalIndex, -1);
		TestEqual(TEXT("the next automatic spawn takes the freed slot"),
			SpawnAt(Loaded.Sampler, FVector(40.0, 0.0, 0.0)), 1);
	}
	{
		FMerrowTestScene Scene;
		SpawnAt(Scene.Sampler, FVector(10.0, 0.0, 60.0));
		// A decoded copy taken before the load, so it does not follow later changes to the target.
		const FDecodedDecal Before = DecodeSlot(Scene.Sampler->GetDataTarget(), 0);
		Scene.Sampler->LoadSampler(TEXT("MerrowTest_NoSuchSlot"), 0);
		TestTrue(TEXT("loading a missing slot leaves the decals"),
			SameTexels(DecodeSlot(Scene.Sampler->GetDataTarget(), 0), Before));
		TestEqual(TEXT("loading a missing slot leaves the locations"),
			Scene.Sampler->GetSamplerState().DecalLocations.Num(), 1);

		AddExpectedError(TEXT("could not be saved to slot"));
		Scene.Sampler->SaveSampler(TEXT("../Escaped"), 0);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowCloneTest, "Merrow.Sampler.Clone", MerrowTestFlags)

// A clone takes over the source's slots and shares its data target, so later decals of either show on both.
bool FMerrowCloneTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Source;
	Source.Sampler->MaxDecals = 50;
	Source.Sampler->EnableSaveGame = true;
	SpawnAt(Source.Sampler, FVector(10.0, 0.0, 60.0));
	SpawnAt(Source.Sampler, FVector(20.0, 5.0, 70.0));
	// Leaves the source with slot 0 free and slot 1 as its last, so the freed list and last slot
	// compared below are not just defaults.
	Source.Sampler->RemoveDecal(0);

	FMerrowTestScene Clone;
	// The clone had its own decal, target and overlay instance before.
	SpawnAt(Clone.Sampler, FVector(0.0, 40.0, 40.0));
	// Remembered before cloning, so the checks below can tell that this same instance is still in
	// use and not a replacement.
	UMaterialInstanceDynamic* CloneOverlay = Clone.Sampler->OverlayBlendMaterialDynamic;
	Clone.Sampler->CloneDecals(Source.Sampler);

	const FMerrowSamplerState SourceState = Source.Sampler->GetSamplerState();
	const FMerrowSamplerState CloneState = Clone.Sampler->GetSamplerState();
	TestTrue(TEXT("one data target for both"), Clone.Sampler->GetDataTarget() == Source.Sampler->GetDataTarget());
	TestEqual(TEXT("MaxDecals"), Clone.Sampler->MaxDecals, 50);
	TestEqual(TEXT("locations"), CloneState.DecalLocations, SourceState.DecalLocations);
	TestEqual(TEXT("freed slots"), CloneState.EmptyIndexes, SourceState.EmptyIndexes);
	TestEqual(TEXT("last slot"), CloneState.LastDecalIndex, SourceState.LastDecalIndex);
	// The source has EnableSaveGame on and the clone does not, so the source's recorded decals
	// must not travel along with its slots.
	TestEqual(TEXT("the decal record stays with the source"), CloneState.Decals.Num(), 0);
	TestTrue(TEXT("the clone's overlay instance is registered again"), Clone.Sampler->Materials.Contains(CloneOverlay));
	if (TestNotNull(TEXT("clone overlay"), CloneOverlay))
	{
		TestTrue(TEXT("the clone's overlay reads the shared target"),
			CloneOverlay->K2_GetTextureParameterValue(TEXT("DecalInfo")) == Source.Sampler->GetDataTarget());
	}

	const int32 Later = SpawnAt(Source.Sampler, FVector(30.0, -5.0, 80.0));
	TestEqual(TEXT("the source reuses its freed slot"), Later, 0);
	TestTrue(TEXT("the source's later decal shows through the clone's target"),
		SameTexels(DecodeSlot(Clone.Sampler->GetDataTarget(), Later),
			DecodeSlot(Source.Sampler->GetDataTarget(), Later)));
	// Two cleared slots would also compare equal, so this rules out a match between empty texels.
	TestFalse(TEXT("and it is a decal"), DecodeSlot(Clone.Sampler->GetDataTarget(), Later).IsFree());
	// The clone holds its own copy of the freed list. The source has already refilled slot 0, yet
	// the clone still counts it as free and returns 0 too, drawing into the same shared texels.
	TestEqual(TEXT("the clone spawns through its overlay instance"), SpawnAt(Clone.Sampler, FVector(40.0, 0.0, 0.0)),
		0);

	// Held by value, so it still shows the state from before the null call.
	const FMerrowSamplerState Unchanged = Clone.Sampler->GetSamplerState();
	Clone.Sampler->CloneDecals(nullptr);
	TestEqual(TEXT("a null source changes nothing"), Clone.Sampler->GetSamplerState().DecalLocations,
		Unchanged.DecalLocations);
	return true;
}

#endif
