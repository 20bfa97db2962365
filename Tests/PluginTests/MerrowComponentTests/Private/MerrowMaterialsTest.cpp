/*
 * Checks which materials the sampler draws through and which mesh components receive them. In the
 * overlay tests the first spawn does the set-up: it finds the main mesh, makes a dynamic instance
 * of the overlay material, sets its parameters and puts it on the mesh. In Material mode the
 * set-up goes through the mesh's own material slots instead. Sampler->Materials holds the
 * registered instances in both modes, so its length shows whether a repeated set-up registered
 * something twice.
 */
#include "MerrowTestScene.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/TextureRenderTarget2D.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"
#include "UObject/Package.h"
#include "Testing/StandInRendering.h"

using namespace Merrow::Tests;

namespace
{
	constexpr EAutomationTestFlags MerrowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Repeated calls use the same point, and NAME_None keeps the decal in the frame of the
	// component instead of a bone.
	int32 SpawnOnce(UMerrowSampler* Sampler, int32 Index = -1)
	{
		return Sampler->SpawnDecal(FVector(10.0, 0.0, 0.0), FQuat::Identity, NAME_None, 10.f, 0, Index);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowOverlayMaterialTest, "Merrow.Sampler.OverlayMaterial", MerrowTestFlags)

// One dynamic instance of the overlay material gets the three parameters on the sampler's layer and is drawn over the
// main mesh and its followers; setting the main mesh again keeps it working.
bool FMerrowOverlayMaterialTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Scene;
	USkeletalMeshComponent* Follower = Scene.AddMeshComponent(TEXT("Hair"), Scene.MeshComponent);
	UMerrowSampler* Sampler = Scene.Sampler;
	// Set before the first spawn, because the set-up writes the parameters to the layer it finds
	// here.
	Sampler->Association = LayerParameter;
	Sampler->LayerIndex = 2;
	TestEqual(TEXT("first spawn"), SpawnOnce(Sampler), 0);

	UMaterialInstanceDynamic* Overlay = Sampler->OverlayBlendMaterialDynamic;
	// The checks below read through Overlay, so a missing instance ends the test.
	if (!TestNotNull(TEXT("overlay instance"), Overlay))
	{
		return false;
	}
	TestTrue(TEXT("the instance's parent is the overlay material"), Overlay->Parent == Scene.OverlayMaterial);
	TestEqual(TEXT("one registered instance"), Sampler->Materials.Num(), 1);
	TestTrue(TEXT("main mesh found"), Sampler->Mesh == Scene.MeshComponent);
	TestTrue(TEXT("overlay on the main mesh"), Scene.MeshComponent->GetOverlayMaterial() == Overlay);
	TestTrue(TEXT("overlay on the follower"), Follower->GetOverlayMaterial() == Overlay);

	const TArray<FMaterialParameterInfo>& Log = FStandInRendering::GetSetParameterLog(*Overlay);
	// The set-up writes the first three, and the spawn writes DecalLast again once its decal is
	// drawn.
	const TCHAR* ExpectedOrder[] = {TEXT("DecalMax"), TEXT("DecalInfo"), TEXT("DecalLast"), TEXT("DecalLast")};
	// The length check also guards the loop, which uses positions in the log to index the four
	// names of ExpectedOrder.
	if (TestEqual(TEXT("parameters set: three at set-up, DecalLast after the spawn"), Log.Num(), 4))
	{
		for (int32 Entry = 0; Entry < Log.Num(); ++Entry)
		{
			TestTrue(FString::Printf(TEXT("parameter %d is %s on layer 2"), Entry, ExpectedOrder[Entry]),
				Log[Entry] == FMaterialParameterInfo(ExpectedOrder[Entry], LayerParameter, 2));
		}
	}
	const FMaterialParameterInfo DecalMax(TEXT("DecalMax"), LayerParameter, 2);
	float Value = 0.f;
	TestTrue(TEXT("DecalMax set"), Overlay->GetScalarParameterValue(DecalMax, Value));
	// Each decal takes 5 texels, so a width of 500 means 100 slots.
	TestEqual(TEXT("DecalMax is the texture width"), Value, 500.f);
	UTexture* Info = nullptr;
	TestTrue(TEXT("DecalInfo set"),
		Overlay->GetTextureParameterValue(FMaterialParameterInfo(TEXT("DecalInfo"), LayerParameter, 2), Info));
	TestTrue(TEXT("DecalInfo is the data target"), Info == Sampler->GetDataTarget());

	// The second argument, false, makes this the main mesh again and not a child mesh.
	Sampler->SetMeshComponent(Scene.MeshComponent, false);
	TestTrue(TEXT("a new main mesh keeps the overlay instance registered"), Sampler->Materials.Contains(Overlay));
	TestEqual(TEXT("spawns still work after the main mesh was set again"), SpawnOnce(Sampler, 4), 4);
	TestEqual(TEXT("the instance was reused"), Sampler->Materials.Num(), 1);

	FMerrowTestScene Unloaded;
	// The soft pointer names an object that is not in memory. The spawn then gives up and hands
	// back its Index argument, here 3, so the return value alone does not tell whether a decal was
	// placed. The empty Materials array does.
	Unloaded.Sampler->OverlayBlendMaterial =
		TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/MerrowComponent/NotLoaded.NotLoaded")));
	TestEqual(TEXT("an overlay material that is not loaded: nothing spawned"), SpawnOnce(Unloaded.Sampler, 3), 3);
	TestEqual(TEXT("an overlay material that is not loaded: no instance"), Unloaded.Sampler->Materials.Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowDefaultOverlayMaterialTest, "Merrow.Sampler.DefaultOverlayMaterial",
	MerrowTestFlags)

// A sampler that is given no overlay material draws with the plug-in's own, loaded from the plug-in's content.
bool FMerrowDefaultOverlayMaterialTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Scene;
	// Made by hand, since the scene's own sampler already has a test material and would hide the
	// default.
	UMerrowSampler* Sampler = NewObject<UMerrowSampler>(Scene.Actor, FName(TEXT("DefaultSampler")));
	Sampler->MinDecalDistance = 0.f;
	Sampler->RegisterComponent();

	// Get returns the object only if it is in memory and loads nothing itself, so the material
	// must have been loaded by this point.
	UMaterialInterface* Default = Sampler->OverlayBlendMaterial.Get();
	if (!TestNotNull(TEXT("the default overlay material is loaded"), Default))
	{
		return false;
	}
	TestEqual(TEXT("its path"), Default->GetPathName(),
		FString(TEXT("/MerrowComponent/M_MerrowOverlay.M_MerrowOverlay")));
	TestTrue(TEXT("it is a base material"), Default->IsA<UMaterial>());
	// The object path checked above gives only the mounted name. The loaded path shows which file
	// on disk the package came from.
	TestTrue(TEXT("it comes from the plug-in's content folder"),
		Default->GetOutermost()->GetLoadedPath().EndsWith(TEXT("/MerrowComponent/Content/M_MerrowOverlay.uasset")));

	TestEqual(TEXT("a spawn without a material set up by hand"), SpawnOnce(Sampler), 0);
	const UMaterialInstanceDynamic* Overlay = Sampler->OverlayBlendMaterialDynamic;
	// Overlay is tested first in both expressions, so a failed set-up is reported as a failed
	// check and does not crash the test.
	TestTrue(TEXT("the overlay instance is made from the default material"), Overlay && Overlay->Parent == Default);
	TestTrue(TEXT("and drawn over the mesh"), Overlay && Scene.MeshComponent->GetOverlayMaterial() == Overlay);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowSlotMaterialsTest, "Merrow.Sampler.SlotMaterials", MerrowTestFlags)

// In Material mode every material slot gets a dynamic instance of its own material (or keeps the one it has).
bool FMerrowSlotMaterialsTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Scene;
	UMaterial* Skin = NewObject<UMaterial>(GetTransientPackage());
	UMaterialInstanceDynamic* Existing = UMaterialInstanceDynamic::Create(Skin, GetTransientPackage());
	// One slot for each path through the set-up: a plain material, a dynamic instance and no
	// material at all.
	Scene.SkeletalMesh->SetMaterials(
		{FSkeletalMaterial(Skin), FSkeletalMaterial(Existing), FSkeletalMaterial(nullptr)});
	UMerrowSampler* Sampler = Scene.Sampler;
	// Must come before SetMeshComponent, which sets the materials up for the mode it finds.
	Sampler->BlendMode = Material;

	Sampler->SetMeshComponent(Scene.MeshComponent);
	// The cast gives null if the slot still holds the plain material.
	UMaterialInstanceDynamic* First = Cast<UMaterialInstanceDynamic>(Scene.MeshComponent->GetMaterial(0));
	if (TestNotNull(TEXT("slot 0 got an instance"), First))
	{
		TestTrue(TEXT("of its own material"), First->Parent == Skin);
	}
	TestTrue(TEXT("an instance already in a slot is used as it is"), Scene.MeshComponent->GetMaterial(1) == Existing);
	TestNull(TEXT("an empty slot is skipped"), Scene.MeshComponent->GetMaterial(2));
	// Slots 0 and 1 count, the empty slot 2 does not.
	TestEqual(TEXT("registered instances"), Sampler->Materials.Num(), 2);
	Sampler->SetupComponentMaterials(Scene.MeshComponent);
	TestEqual(TEXT("slots already registered are skipped"), Sampler->Materials.Num(), 2);
	TestNull(TEXT("no overlay in Material mode"), Scene.MeshComponent->GetOverlayMaterial());

	TestEqual(TEXT("spawn"), SpawnOnce(Sampler), 0);
	// Existing was in the mesh before the sampler saw it, so reading it shows that the sampler
	// also updates instances it did not make. One decal is stored, hence 1.
	TestEqual(TEXT("DecalLast reaches every instance"), Existing->K2_GetScalarParameterValue(TEXT("DecalLast")), 1.f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowMeshSetupTest, "Merrow.Sampler.MeshSetup", MerrowTestFlags)

// The main mesh is the first skeletal mesh that follows no other; setting it removes the actor's translucent decal
// meshes, except the main mesh itself.
bool FMerrowMeshSetupTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Scene;
	// Hair and Translucent follow the main mesh, while Prop follows none. Prop could therefore be
	// a main mesh too and loses only because it comes later.
	USkeletalMeshComponent* Follower = Scene.AddMeshComponent(TEXT("Hair"), Scene.MeshComponent);
	USkeletalMeshComponent* Other = Scene.AddMeshComponent(TEXT("Prop"));
	USkeletalMeshComponent* Translucent = Scene.AddMeshComponent(TEXT("Translucent"), Scene.MeshComponent);
	Translucent->ComponentTags.Add(TEXT("TranslucentDecalMesh"));
	// The main mesh carries the tag as well, to reach the exception that spares it.
	Scene.MeshComponent->ComponentTags.Add(TEXT("TranslucentDecalMesh"));

	Scene.Sampler->AutoSetup();
	TestTrue(TEXT("the first mesh without a leader is the main mesh"), Scene.Sampler->Mesh == Scene.MeshComponent);
	TestTrue(TEXT("a tagged main mesh survives"),
		IsValid(Scene.MeshComponent) && !Scene.MeshComponent->IsBeingDestroyed());
	TestTrue(TEXT("another tagged mesh is destroyed"), Translucent->IsBeingDestroyed());
	TestTrue(TEXT("followers are set up"), Scene.Sampler->RenderMeshes.Contains(Follower));
	TestFalse(TEXT("meshes that follow no other are left out"), Scene.Sampler->RenderMeshes.Contains(Other));
	TestFalse(TEXT("destroyed meshes are left out"), Scene.Sampler->RenderMeshes.Contains(Translucent));

	// True adds a mesh beside the main one. AutoSetup left Prop out because it has no leader, so
	// it is this call that gives it the overlay.
	Scene.Sampler->SetMeshComponent(Other, true);
	TestTrue(TEXT("a child mesh keeps the main mesh"), Scene.Sampler->Mesh == Scene.MeshComponent);
	TestEqual(TEXT("a child mesh keeps the instances"), Scene.Sampler->Materials.Num(), 1);
	TestTrue(TEXT("a child mesh gets the overlay"),
		Other->GetOverlayMaterial() == Scene.Sampler->OverlayBlendMaterialDynamic);

	FMerrowTestScene Empty;
	Empty.MeshComponent->SetSkeletalMesh(nullptr);
	// No slot was asked for, so the spawn that places nothing hands back -1, the default of Index.
	TestEqual(TEXT("a mesh without a skinned asset: nothing spawned"), SpawnOnce(Empty.Sampler), -1);
	return true;
}

#endif
