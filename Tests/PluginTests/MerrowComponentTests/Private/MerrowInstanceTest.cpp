/*
 * Checks how an instance component drives the sampler on its actor through its life: play begins,
 * it is moved or edited, it is destroyed. AddInstance builds the component, and the tests read the
 * result back from the sampler's data target and state. The first test runs the same life on a
 * bone and on a socket, with a new scene for each. The second shares one scene across its steps,
 * so later steps rely on the slots and locations left by earlier ones.
 */
#include "MerrowTestScene.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "MerrowInstance.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"
#include "UObject/UnrealType.h"

using namespace Merrow::Tests;

namespace
{
	constexpr EAutomationTestFlags MerrowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Index, location and parent are set before registration, so the component is complete when it
	// joins the world. The attachment rule keeps RelativeLocation relative to Socket. Parent is
	// null for an instance that stands alone.
	UMerrowInstance* AddInstance(AActor* Actor, USceneComponent* Parent, FName Socket, const FVector& RelativeLocation,
		int32 Index)
	{
		UMerrowInstance* Instance = NewObject<UMerrowInstance>(Actor);
		Instance->Index = Index;
		Instance->SetRelativeLocation(RelativeLocation);
		Instance->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform, Socket);
		Instance->RegisterComponent();
		return Instance;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowInstanceDecalTest, "Merrow.Instance.SpawnAndRemove", MerrowTestFlags)

// An instance component places its decal when play begins, moves it within its slot after edits and moves, and frees
// the slot when it is destroyed; attached to a bone or to a socket, the decal is kept in the bone's reference pose.
bool FMerrowInstanceDecalTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		FName Socket;
		// The attachment frame relative to the hand bone.
		FTransform SocketToHand;
	};
	// The grip socket is turned 90 degrees about Z and shifted 5 along X, so the point (3, 1, 2)
	// in its frame is (-1, 3, 2) + (5, 0, 0) = (4, 3, 2) in the hand's frame. On the bone itself
	// the point stays (3, 1, 2).
	const FCase Cases[] = {
		{TEXT("on the hand bone"), HandBone, FTransform::Identity},
		{TEXT("on the grip socket"), GripSocket, FTransform(FRotator(0.0, 90.0, 0.0), FVector(5.0, 0.0, 0.0))},
	};
	for (const FCase& Case : Cases)
	{
		FMerrowTestScene Scene;
		// Neither this placement nor the pose may show in the decal: the expected locations are
		// built from the reference pose alone.
		Scene.MeshComponent->SetWorldTransform(FTransform(FRotator(0.0, 45.0, 0.0), FVector(100.0, 0.0, 0.0)));
		Scene.PoseMesh(FRotator(10.0, 20.0, 0.0), FRotator(0.0, -30.0, 15.0));
		UMerrowInstance* Instance =
			AddInstance(Scene.Actor, Scene.MeshComponent, Case.Socket, FVector(3.0, 1.0, 2.0), -1);
		// Set before BeginPlay, which draws the decal with the size it finds.
		Instance->Size = 7.f;
		Scene.World->BeginPlay();

		const FTransform HandRef = Scene.RefPoseComponentSpace(HandBone);
		TestEqual(FString::Printf(TEXT("%s: automatic slot taken on BeginPlay"), Case.What), Instance->Index, 0);
		FDecodedDecal Decal = DecodeSlot(Scene.Sampler->GetDataTarget(), 0);
		TestHalfNear(*this, FString::Printf(TEXT("%s: decal location"), Case.What), Decal.Location,
			HandRef.TransformPosition(Case.SocketToHand.TransformPosition(FVector(3.0, 1.0, 2.0))));
		TestEqual(FString::Printf(TEXT("%s: decal size"), Case.What), Decal.Info.X, 7.0);

#if WITH_EDITOR
		// The editor's hooks are called by hand, since no user drags the component here. They
		// exist only in editor builds.
		Instance->SetRelativeLocation(FVector(6.0, 1.0, 2.0));
		Instance->PostEditComponentMove(true);
		TestEqual(FString::Printf(TEXT("%s: a move keeps the slot"), Case.What), Instance->Index, 0);
		TestHalfNear(*this, FString::Printf(TEXT("%s: the decal moved"), Case.What),
			DecodeSlot(Scene.Sampler->GetDataTarget(), 0).Location,
			HandRef.TransformPosition(Case.SocketToHand.TransformPosition(FVector(6.0, 1.0, 2.0))));

		Instance->Size = 20.f;
		// The event names the changed property, as an edit in the details panel would.
		FPropertyChangedEvent SizeChanged(FindFProperty<FProperty>(UMerrowInstance::StaticClass(), TEXT("Size")));
		Instance->PostEditChangeProperty(SizeChanged);
		TestEqual(FString::Printf(TEXT("%s: an edit places the decal again"), Case.What),
			DecodeSlot(Scene.Sampler->GetDataTarget(), 0).Info.X, 20.0);
#endif

		Instance->DestroyComponent();
		TestTrue(FString::Printf(TEXT("%s: destroying the instance frees its slot"), Case.What),
			DecodeSlot(Scene.Sampler->GetDataTarget(), 0).IsFree());
		// A single entry shows that the slot was freed once.
		TestEqual(FString::Printf(TEXT("%s: freed slots"), Case.What), Scene.Sampler->GetSamplerState().EmptyIndexes,
			TArray<int32>{0});
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowInstanceEdgeCasesTest, "Merrow.Instance.EdgeCases", MerrowTestFlags)

// Templates and actors without a sampler place nothing; instances left at slot 0 share it; the sampler places every
// instance of its actor and keeps a slot per instance it was asked to update.
bool FMerrowInstanceEdgeCasesTest::RunTest(const FString& Parameters)
{
	FMerrowTestScene Scene;
	// The message is announced before the call that logs it, together with its count, because an
	// unannounced error fails the test. The class default object used next counts as a template.
	AddExpectedError(TEXT("IsTemplate"), EAutomationExpectedErrorFlags::Exact, 1);
	GetMutableDefault<UMerrowInstance>()->UpdateDecal();
	TestEqual(TEXT("a template places nothing"), Scene.Sampler->GetSamplerState().DecalLocations.Num(), 0);

	AActor* Bare = Scene.World->SpawnActor<AActor>();
	// Bare has no sampler, and the one in the scene belongs to another actor, so neither the
	// update nor the destruction may reach it.
	UMerrowInstance* Lonely = AddInstance(Bare, nullptr, NAME_None, FVector(1.0, 2.0, 3.0), 4);
	TestNull(TEXT("no sampler on the actor"), Lonely->GetSampler());
	Lonely->UpdateDecal();
	Lonely->DestroyComponent();
	TestEqual(TEXT("an instance without a sampler leaves the sampler alone"),
		Scene.Sampler->GetSamplerState().DecalLocations.Num(), 0);

	UMerrowInstance* First = AddInstance(Scene.Actor, Scene.MeshComponent, HandBone, FVector(1.0, 0.0, 0.0), 0);
	UMerrowInstance* Second = AddInstance(Scene.Actor, Scene.MeshComponent, SpineBone, FVector(0.0, 9.0, 0.0), 0);
	UMerrowSampler* Later = Scene.AddSampler(TEXT("LaterSampler"));
	TestTrue(TEXT("the owner's first sampler is used"), First->GetSampler() == Scene.Sampler);
	// Both instances ask for slot 0, so the second, placed after the first, overwrites its texels.
	Scene.Sampler->UpdateAllDecals();
	TestEqual(TEXT("both instances stay on slot 0"), First->Index + Second->Index, 0);
	TestHalfNear(*this, TEXT("the last placed decal holds slot 0"),
		DecodeSlot(Scene.Sampler->GetDataTarget(), 0).Location,
		Scene.RefPoseComponentSpace(SpineBone).TransformPosition(FVector(0.0, 9.0, 0.0)));
	TestEqual(TEXT("the later sampler is not touched"), Later->GetSamplerState().DecalLocations.Num(), 0);

	AddExpectedError(TEXT("Can't find the Instance Component"), EAutomationExpectedErrorFlags::Exact, 1);
	// UpdateAllDecals left no entry for First in InstanceMap, so this call logs the expected
	// message and adds one.
	Scene.Sampler->UpdateInstance(First);
	const int32* Slot = Scene.Sampler->InstanceMap.Find(First);
	if (TestNotNull(TEXT("an unknown instance is recorded"), Slot))
	{
		// The explicit placements into slot 0 moved the walk past the one stored location.
		TestEqual(TEXT("with an automatic slot"), *Slot, 2);
		First->SetRelativeLocation(FVector(2.0, 0.0, 0.0));
		Scene.Sampler->UpdateInstance(First);
		// The entry is looked up again, as a pointer into a map can go stale when the map changes.
		// The message count of 1 above also requires that this second update found the instance.
		TestEqual(TEXT("a known instance keeps its slot"), *Scene.Sampler->InstanceMap.Find(First), 2);
	}
	return true;
}

#endif
