/*
 * Exercises the shared collision storage directly, without animation nodes: when a slot expires,
 * how an entry merges its slots, which actors share an entry, and when cleanup drops slots and
 * entries. Publishes are stamped from the engine's global frame counter, so the tests overwrite
 * that counter to place publishes and reads at chosen frames. The helper that publishes does this
 * in a nested scope and then puts the test's own frame back. The registry's cleanup is driven by
 * explicit ticks, whose time adds up separately from the frame counter.
 */
#include "Animation/SkeletalMeshActor.h"
#include "BounzelPhysicsSharedCollisionSubsystem.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/ChildActorComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "CoreGlobals.h"
#include "Engine/World.h"
#include "GameplayTagContainer.h"
#include "Misc/AutomationTest.h"
#include "Stats/Stats.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SharedRegistryTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using FSlotPtr = FBounzelPhysicsSharedCollisionEntry::FSlotPtr;
	using FEntryPtr = UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr;

	// Sets the engine frame counter for as long as it lives.
	class FScopedFrameCounter
	{
	public:
		// Previous is initialized before the body runs, so it holds the counter's value from
		// before the overwrite.
		explicit FScopedFrameCounter(uint64 Frame) : Previous(GFrameCounter) { Set(Frame); }
		// Nested scopes end in reverse order, so an inner one hands back the frame that the outer
		// one had set.
		~FScopedFrameCounter() { GFrameCounter = Previous; }
		// A copy would write its saved frame back a second time, at a moment nobody expects.
		UE_NONCOPYABLE(FScopedFrameCounter);

		// Leaves Previous alone, so the destructor still restores the original frame after several
		// changes.
		void Set(uint64 Frame) { GFrameCounter = Frame; }

	private:
		uint64 Previous;
	};

	// Publishes Count spheres of radius Radius and, when bWithBoxAndPlane, one box and one plane, at Frame.
	void PublishAt(FBounzelPhysicsSharedCollisionSourceSlot& Slot, uint64 Frame, int32 Count, float Radius,
		bool bWithBoxAndPlane = false)
	{
		FBounzelPhysicsSharedCollisionData Payload;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Payload.SphericalLimits.AddDefaulted_GetRef().Radius = Radius;
		}
		if (bWithBoxAndPlane)
		{
			Payload.BoxLimits.AddDefaulted();
			Payload.PlanarLimits.AddDefaulted();
		}
		// Publish takes no frame argument and reads the global counter, so the counter must be set
		// before the call. It returns to the caller's frame when this function ends.
		const FScopedFrameCounter Counter(Frame);
		Slot.Publish(Payload);
	}

	// The spheres' radii in order, as "1 1 2".
	FString Radii(const FBounzelPhysicsSharedCollisionData& Data)
	{
		// Data without spheres gives an empty string, which is what a case with no fresh slot
		// expects.
		TArray<FString> Parts;
		for (const FSphericalLimit& Sphere : Data.SphericalLimits)
		{
			Parts.Add(FString::Printf(TEXT("%g"), Sphere.Radius));
		}
		return FString::Join(Parts, TEXT(" "));
	}

	AActor* SpawnActor(UWorld* World)
	{
		// A skeletal mesh actor comes with a root component, which attaching needs. A bare AActor
		// would have none.
		return World->SpawnActor<ASkeletalMeshActor>();
	}

	int64 ReadStat(const TCHAR* Name)
	{
		// A count cannot be -1, so a lookup that leaves the value untouched does not pass for an
		// expected 0.
		int64 Value = -1;
		FStandInStats::GetCounterValue(Name, Value);
		return Value;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedSlotExpiryTest, "BounzelPhysics.Shared.Slot.Expiry",
	BounzelPhysics::SharedRegistryTest::Flags)

bool FBounzelPhysicsSharedSlotExpiryTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedRegistryTest;
	struct FCase
	{
		const TCHAR* What;
		// Unset means that Publish is not called at all, which differs from a publish in frame 0
		// even though both cases expect an expired slot.
		TOptional<uint64> PublishFrame;
		bool bMarkExpired;
		uint64 CurrentFrame;
		uint64 MaxAge;
		bool bExpired;
	};
	// Casting -1 to unsigned gives the largest uint64, an age limit that no real frame difference
	// exceeds.
	const uint64 Unlimited = static_cast<uint64>(static_cast<int64>(-1));
	// The limit itself is still fresh: stamp 100 read in frame 101 has age 1 and passes a limit of
	// 1, while frame 102 gives age 2 and fails. For the newer stamp, 99 - 100 in unsigned
	// arithmetic wraps to a huge value, which agrees with the expected expiry.
	const FCase Cases[] = {
		{TEXT("never published"), {}, false, 5, Unlimited, true},
		{TEXT("published in this frame"), 100, false, 100, 1, false},
		{TEXT("an age equal to the limit is fresh"), 100, false, 101, 1, false},
		{TEXT("an age above the limit"), 100, false, 102, 1, true},
		{TEXT("a stamp newer than the current frame"), 100, false, 99, 1, true},
		{TEXT("a negative limit widens to unlimited"), 100, false, 1000000, Unlimited, false},
		{TEXT("a publish while the counter is 0 reads as never published"), 0, false, 5, Unlimited, true},
		{TEXT("marked expired, whatever the limit"), 100, true, 100, Unlimited, true},
	};
	for (const FCase& Case : Cases)
	{
		// A new slot for each case keeps stamps and expiry marks from carrying over.
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		if (Case.PublishFrame.IsSet())
		{
			PublishAt(Slot, Case.PublishFrame.GetValue(), 1, 3.0f);
		}
		// Marking comes after the publish, so the slot has age 0 and an unlimited age limit, and
		// only the mark can make it expired.
		if (Case.bMarkExpired)
		{
			Slot.MarkExpired();
		}
		TestEqual(Case.What, Slot.IsExpired(Case.CurrentFrame, Case.MaxAge), Case.bExpired);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedReadMergedTest, "BounzelPhysics.Shared.Entry.ReadMerged",
	BounzelPhysics::SharedRegistryTest::Flags)

bool FBounzelPhysicsSharedReadMergedTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedRegistryTest;
	FBounzelPhysicsSharedCollisionEntry Entry;
	const FSlotPtr First = Entry.GetOrCreateSlot(1);
	const FSlotPtr Second = Entry.GetOrCreateSlot(2);
	TestTrue(TEXT("one slot per source id"), Entry.GetOrCreateSlot(1) == First);
	TestEqual(TEXT("slot count"), Entry.GetSlotCount(), 2);
	// First holds two spheres, a box and a plane, and Second a single sphere published 5 frames
	// earlier. The different radii show in the merged list which slot each sphere came from.
	PublishAt(*First, 100, 2, 1.0f, true);
	PublishAt(*Second, 95, 1, 2.0f);

	struct FCase
	{
		const TCHAR* What;
		uint64 Now;
		const TCHAR* ReadMaxAge;
		const TCHAR* ExpectedRadii;
		// Also used for the planes, since PublishAt adds one box and one plane together.
		int32 ExpectedBoxes;
	};
	// With a limit of 10, frame 106 sees ages 6 and 11, so only the first slot remains. Frame 111
	// sees 11 and 16, so neither does.
	const FCase Cases[] = {
		{TEXT("both fresh, one slot after the other"), 100, TEXT("10"), TEXT("1 1 2"), 1},
		{TEXT("the second is silent for more than ReadMaxAge"), 106, TEXT("10"), TEXT("1 1"), 1},
		{TEXT("both silent"), 111, TEXT("10"), TEXT(""), 0},
		{TEXT("a negative ReadMaxAge keeps every published slot"), 1000000, TEXT("-1"), TEXT("1 1 2"), 1},
	};
	for (const FCase& Case : Cases)
	{
		const FScopedBounzelConsoleVariable MaxAge(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.ReadMaxAge"),
			Case.ReadMaxAge);
		const FScopedFrameCounter Counter(Case.Now);
		FBounzelPhysicsSharedCollisionData Out;
		// Neither slot publishes a capsule, so this one can only disappear if ReadMerged clears
		// the buffer before filling it.
		Out.CapsuleLimits.AddDefaulted();
		Entry.ReadMerged(Out);
		TestEqual(FString(Case.What) + TEXT(": spheres"), Radii(Out), FString(Case.ExpectedRadii));
		TestEqual(FString(Case.What) + TEXT(": boxes"), Out.BoxLimits.Num(), Case.ExpectedBoxes);
		TestEqual(FString(Case.What) + TEXT(": planes"), Out.PlanarLimits.Num(), Case.ExpectedBoxes);
		TestEqual(FString(Case.What) + TEXT(": the buffer is reset first"), Out.CapsuleLimits.Num(), 0);
	}

	First->MarkExpired();
	// In frame 100 the first slot has age 0 and would be fresh without the mark. The second has
	// age 5 and is still read.
	const FScopedFrameCounter Counter(100);
	FBounzelPhysicsSharedCollisionData Out;
	Entry.ReadMerged(Out);
	TestEqual(TEXT("a marked slot drops out at once"), Radii(Out), FString(TEXT("2")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedFamilyTest, "BounzelPhysics.Shared.Registry.FamilyAndGroup",
	BounzelPhysics::SharedRegistryTest::Flags)

bool FBounzelPhysicsSharedFamilyTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedRegistryTest;
	FBounzelPhysicsTestWorld TestWorld;
	UWorld* World = TestWorld.World;
	UBounzelPhysicsSharedCollisionSubsystem* Registry = World->GetSubsystem<UBounzelPhysicsSharedCollisionSubsystem>();
	if (!TestNotNull(TEXT("every game world has a registry"), Registry))
	{
		return false;
	}
	// The three tags lie on one branch of the tag hierarchy, so the cases below can show that only
	// an exact match shares an entry.
	const FGameplayTag Skirt(TEXT("Bounzel.Shared.Skirt"));
	const FGameplayTag Parent(TEXT("Bounzel.Shared"));
	const FGameplayTag Child(TEXT("Bounzel.Shared.Skirt.Front"));

	AActor* Root = SpawnActor(World);
	TestNull(TEXT("a null actor finds nothing"), Registry->FindOrCreateEntry(nullptr, Skirt).Get());
	TestNull(TEXT("an empty tag finds nothing"), Registry->FindOrCreateEntry(Root, FGameplayTag()).Get());
	TestNull(TEXT("no entry before a source creates it"), Registry->FindEntry(Root, Skirt).Get());
	// Must run before the first successful create, because any entry makes the registry tickable.
	TestFalse(TEXT("none of these created an entry"), Registry->IsTickable());

	AActor* Attached = SpawnActor(World);
	Attached->AttachToActor(Root, FAttachmentTransformRules::KeepWorldTransform);
	AActor* AttachedToAttached = SpawnActor(World);
	AttachedToAttached->AttachToActor(Attached, FAttachmentTransformRules::KeepWorldTransform);
	UChildActorComponent* Spawner = NewObject<UChildActorComponent>(Root);
	Spawner->SetChildActorClass(ASkeletalMeshActor::StaticClass());
	// The attachment is set up before registration, as the engine requires. Registering then
	// spawns the child actor, so GetChildActor is called after it.
	Spawner->SetupAttachment(Root->GetRootComponent());
	Spawner->RegisterComponent();
	AActor* ChildActor = Spawner->GetChildActor();
	// A child actor moved under another actor belongs to the family of its attach parent.
	AActor* OtherRoot = SpawnActor(World);
	UChildActorComponent* OtherSpawner = NewObject<UChildActorComponent>(Root);
	OtherSpawner->SetChildActorClass(ASkeletalMeshActor::StaticClass());
	OtherSpawner->RegisterComponent();
	AActor* MovedChildActor = OtherSpawner->GetChildActor();
	// Moving the actor changes its attach parent but not its parent actor, so the two now point to
	// different families.
	MovedChildActor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	MovedChildActor->AttachToActor(OtherRoot, FAttachmentTransformRules::KeepWorldTransform);
	// An actor whose root is attached to another of its own components is its own attach parent.
	AActor* SelfAttached = SpawnActor(World);
	USceneComponent* Anchor = NewObject<USceneComponent>(SelfAttached);
	Anchor->RegisterComponent();
	// The attach parent's owner is now the actor itself. A climb that only followed attach parents
	// until null would never end here.
	SelfAttached->GetRootComponent()->AttachToComponent(Anchor, FAttachmentTransformRules::KeepWorldTransform);
	// This check and the next confirm that the setup really has the unusual parent links that the
	// root cases depend on.
	TestTrue(TEXT("an actor can be its own attach parent"), SelfAttached->GetAttachParentActor() == SelfAttached);
	TestTrue(TEXT("a moved child actor keeps its parent actor"), MovedChildActor->GetParentActor() == Root);

	struct FRootCase
	{
		const TCHAR* What;
		AActor* Actor;
		AActor* ExpectedRoot;
	};
	const FRootCase RootCases[] = {
		{TEXT("the root itself"), Root, Root},
		{TEXT("an attached actor"), Attached, Root},
		{TEXT("an actor attached to an attached actor"), AttachedToAttached, Root},
		{TEXT("a child actor"), ChildActor, Root},
		{TEXT("the attach parent wins over the parent actor"), MovedChildActor, OtherRoot},
		{TEXT("its own attach parent stops the climb"), SelfAttached, SelfAttached},
		{TEXT("no actor"), nullptr, nullptr},
	};
	for (const FRootCase& Case : RootCases)
	{
		TestTrue(Case.What, UBounzelPhysicsSharedCollisionSubsystem::GetFamilyRoot(Case.Actor) == Case.ExpectedRoot);
	}

	// Created from an attached actor and not from the root, so the root cases below pass only if
	// the entry is stored under the family root.
	const FEntryPtr Entry = Registry->FindOrCreateEntry(Attached, Skirt);
	TestNotNull(TEXT("a source creates the entry"), Entry.Get());
	struct FEntryCase
	{
		const TCHAR* What;
		AActor* Actor;
		FGameplayTag Tag;
		bool bSameEntry;
	};
	const FEntryCase EntryCases[] = {
		{TEXT("the root, same tag"), Root, Skirt, true},
		{TEXT("a child actor, same tag"), ChildActor, Skirt, true},
		{TEXT("two levels down, same tag"), AttachedToAttached, Skirt, true},
		{TEXT("the parent tag"), Attached, Parent, false},
		{TEXT("a child tag"), Attached, Child, false},
		{TEXT("another family"), OtherRoot, Skirt, false},
	};
	for (const FEntryCase& Case : EntryCases)
	{
		// For another tag or family this creates a separate entry, and for a match it returns the
		// existing one. Both lookups below must then agree with it.
		const FEntryPtr Created = Registry->FindOrCreateEntry(Case.Actor, Case.Tag);
		TestEqual(Case.What, Created == Entry, Case.bSameEntry);
		TestTrue(FString(Case.What) + TEXT(": a user finds what the source created"),
			Registry->FindEntry(Case.Actor, Case.Tag) == Created);
		TestTrue(FString(Case.What) + TEXT(": by the family root"),
			Registry->FindEntryForFamilyRoot(UBounzelPhysicsSharedCollisionSubsystem::GetFamilyRoot(Case.Actor),
				Case.Tag)
				== Created);
	}
	TestTrue(TEXT("creating by the family root finds the same entry"),
		Registry->FindOrCreateEntryForFamilyRoot(Root, Skirt) == Entry);
	// The ForFamilyRoot functions use the actor exactly as given, so a caller has to pass it
	// through GetFamilyRoot first.
	TestNull(TEXT("a family root is not climbed from"), Registry->FindEntryForFamilyRoot(Attached, Skirt).Get());

	// A root that is being destroyed: users no longer find its entry, a source still gets it.
	AActor* Doomed = SpawnActor(World);
	const FEntryPtr DoomedEntry = Registry->FindOrCreateEntry(Doomed, Skirt);
	// Destroy only marks the actor. The object stays in memory until garbage collection, so the
	// pointer can still be passed to the registry.
	Doomed->Destroy();
	TestNull(TEXT("a dead root's entry is not found"), Registry->FindEntry(Doomed, Skirt).Get());
	TestTrue(TEXT("a source still gets the dead root's entry"),
		Registry->FindOrCreateEntry(Doomed, Skirt) == DoomedEntry);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedCleanupTest, "BounzelPhysics.Shared.Registry.Cleanup",
	BounzelPhysics::SharedRegistryTest::Flags)

bool FBounzelPhysicsSharedCleanupTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedRegistryTest;
	const FGameplayTag Skirt(TEXT("Bounzel.Shared.Skirt"));
	// The test owns this world, ticks its registry by hand and destroys it near the end.
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
	UBounzelPhysicsSharedCollisionSubsystem* Registry = World->GetSubsystem<UBounzelPhysicsSharedCollisionSubsystem>();
	FScopedFrameCounter Counter(150);

	// Each spawned actor is unattached and so forms its own family, which gives three separate
	// entries for the same tag.
	const FEntryPtr Kept = Registry->FindOrCreateEntry(SpawnActor(World), Skirt);
	const FSlotPtr Published = Kept->GetOrCreateSlot(1);
	// Receives no publish, so it counts as expired under any age limit.
	const FSlotPtr Silent = Kept->GetOrCreateSlot(2);
	PublishAt(*Published, 100, 1, 1.0f);
	AActor* Doomed = SpawnActor(World);
	const FEntryPtr DeadRoot = Registry->FindOrCreateEntry(Doomed, Skirt);
	// Published in the current frame, so age cannot be the reason this entry is removed, only its
	// dead root.
	PublishAt(*DeadRoot->GetOrCreateSlot(1), 150, 1, 1.0f);
	Doomed->Destroy();
	const FEntryPtr Unlimited = Registry->FindOrCreateEntry(SpawnActor(World), Skirt);
	const FSlotPtr Old = Unlimited->GetOrCreateSlot(1);
	const FSlotPtr Marked = Unlimited->GetOrCreateSlot(2);
	// In frame 150 this publish has age 149, beyond the default limit of 60, while the marked slot
	// has age 1. The first pass must keep the older one and drop the newer one.
	PublishAt(*Old, 1, 1, 1.0f);
	PublishAt(*Marked, 149, 1, 1.0f);
	Marked->MarkExpired();

	// Passes wait for CleanupInterval (1 s) of ticks.
	Registry->Tick(0.5f);
	TestEqual(TEXT("no pass before the interval"), Kept->GetSlotCount(), 2);
	{
		const FScopedBounzelConsoleVariable MaxAge(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupMaxAge"),
			TEXT("-1"));
		// The two ticks of 0.5 s add up to the 1 s interval, so this one runs the pass. The
		// negative limit rules out removal by age.
		Registry->Tick(0.5f);
	}
	TestEqual(TEXT("a negative age limit removes only the never-published and marked slots"), Kept->GetSlotCount(), 1);
	TestTrue(TEXT("the silent slot is detached"), Silent->IsDetached());
	TestFalse(TEXT("the published slot stays"), Published->IsDetached());
	TestEqual(TEXT("an old publish stays"), Unlimited->GetSlotCount(), 1);
	TestTrue(TEXT("the marked slot is detached"), Marked->IsDetached());
	TestTrue(TEXT("a dead root's entry is removed"), DeadRoot->IsDetached());
	// The remaining entries are Kept and Unlimited, with one slot each: Published and Old.
	TestEqual(TEXT("entries left"), ReadStat(TEXT("STAT_BounzelPhysics_SharedCollision_NumEntries")), int64{2});
	TestEqual(TEXT("slots left"), ReadStat(TEXT("STAT_BounzelPhysics_SharedCollision_NumSlots")), int64{2});

	// With an interval of 0 every tick runs a pass; slots older than CleanupMaxAge (60) go, and so do emptied entries.
	const FScopedBounzelConsoleVariable Interval(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupInterval"),
		TEXT("0"));
	// Published now has age 60, exactly the limit, and stays. Old has age 159 and goes, which
	// leaves its entry empty.
	Counter.Set(160);
	Registry->Tick(0.0f);
	TestFalse(TEXT("an age of 60 stays"), Published->IsDetached());
	TestTrue(TEXT("the entry with only an old publish is removed"), Unlimited->IsDetached());
	// One frame later Published has age 61, and removing it empties the last entry.
	Counter.Set(161);
	Registry->Tick(0.0f);
	TestTrue(TEXT("an age of 61 goes"), Published->IsDetached());
	TestTrue(TEXT("the emptied entry goes"), Kept->IsDetached());
	TestFalse(TEXT("an empty registry does not tick"), Registry->IsTickable());
	TestEqual(TEXT("no entries left"), ReadStat(TEXT("STAT_BounzelPhysics_SharedCollision_NumEntries")), int64{0});

	// The world going away empties the registry; an entry a node still holds keeps working for it.
	const FEntryPtr Held = Registry->FindOrCreateEntry(SpawnActor(World), Skirt);
	TestTrue(TEXT("a new entry makes the registry tick"), Registry->IsTickable());
	World->DestroyWorld(false);
	// The registry object is still read after its world is destroyed, so garbage collection has to
	// wait until the end of the test.
	TestFalse(TEXT("nothing left after the world went away"), Registry->IsTickable());
	// The counter is still at 161, so this publish has age 0 when ReadMerged reads it. The entry
	// needs neither the registry nor the world to store and merge data.
	PublishAt(*Held->GetOrCreateSlot(1), 161, 1, 4.0f);
	FBounzelPhysicsSharedCollisionData Out;
	Held->ReadMerged(Out);
	TestEqual(TEXT("a held entry still works"), Radii(Out), FString(TEXT("4")));
	CollectGarbage(RF_NoFlags);
	return true;
}

#endif
