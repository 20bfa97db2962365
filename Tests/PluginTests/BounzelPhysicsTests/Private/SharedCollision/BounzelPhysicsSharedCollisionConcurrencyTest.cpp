/*
 * Stresses the sharing of collision shapes between nodes that run on worker threads. Each source
 * stamps its spheres with the frame number as their radius and its own code as their X offset, so
 * a reader's copy shows who wrote it, when, and whether it is whole. A frame goes in a fixed
 * order: PrepareFrame changes the nodes, Tick evaluates them, and CheckUsers inspects what the
 * users received. A second test leaves the nodes out and lets many tasks ask the registry for the
 * same entry and slot at once.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Animation/SkeletalMeshActor.h"
#include "Async/Async.h"
#include "BounzelPhysicsSharedCollisionSubsystem.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/ChildActorComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "CoreGlobals.h"
#include "Engine/World.h"
#include "GameplayTagContainer.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SharedConcurrencyTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	constexpr float FrameTime = 1.0f / 60.0f;
	constexpr int32 NumFamilies = 4;
	constexpr int32 SpheresPerSource = 3;
	// Counted in frames, like the radii it is compared with.
	constexpr int32 ReadMaxAge = 10;
	using FAccess = FBounzelPhysicsTestAccessor;

	struct FNodeInfo
	{
		// Held by pointer so that the node keeps its address when the array of infos grows.
		// MakeNode returns a reference to it that is used after more nodes have been added.
		TUniquePtr<FAnimNode_BounzelPhysics> Node;
		int32 Family = 0;
		int32 TagIndex = 0;
		// Sources: the offset X of each of their spheres, which survives publishing and reading unchanged.
		int32 Code = 0;
		// Sources: silent for 20 frames of every ToggleEvery; users: a reinit request every ToggleEvery frames (0: never).
		int32 ToggleEvery = 0;
	};

	/**
	 * Families of one root actor each, with attached actors and a child actor; in each, sources and users of two tags.
	 * Every frame each source publishes spheres whose radius is the frame's number, so that a reader can tell one whole
	 * publish from a torn one.
	 */
	class FSharingFamilies
	{
	public:
		// Each family gets three sources, two on the first tag and one on the second, and five
		// users. The first source of a family is its root actor and never goes silent, and the
		// others hang below it.
		FSharingFamilies()
		{
			Tags.Add(FGameplayTag(TEXT("Bounzel.Shared.Stress.A")));
			Tags.Add(FGameplayTag(TEXT("Bounzel.Shared.Stress.B")));
			for (int32 Family = 0; Family < NumFamilies; ++Family)
			{
				const FVector FamilyOrigin(1000.0 * Family, 0.0, 0.0);
				AActor* Root = AddNode(Family, 0, true, 0, FamilyOrigin, nullptr);
				AddNode(Family, 0, true, 50, FamilyOrigin + FVector(0.0, 20.0, 0.0), Root);
				AddNode(Family, 1, true, 70, FamilyOrigin + FVector(0.0, 40.0, 0.0), Root);
				AddNode(Family, 0, false, 0, FamilyOrigin + FVector(0.0, 0.0, 20.0), Root);
				AddNode(Family, 0, false, 37, FamilyOrigin + FVector(20.0, 0.0, 20.0), Root);
				// A user inside a child actor has to find the same family root as those attached
				// directly, though it is reached through a spawning component.
				AddChildActorNode(Family, 0, Root);
				AddNode(Family, 1, false, 0, FamilyOrigin + FVector(0.0, 20.0, 20.0), Root);
				AddNode(Family, 1, false, 0, FamilyOrigin + FVector(20.0, 20.0, 20.0), Root);
			}
			// Runs once all families are complete, so no node is initialized while its actor still
			// stands outside the hierarchy.
			TestWorld.Runner->Initialize();
		}

		// Sets this frame's payload and silences or wakes the toggled sources; requests the users' reinits.
		void PrepareFrame(int32 Frame, bool bToggle)
		{
			// Must run between ticks, as it writes to node settings that the worker threads read
			// while evaluating.
			for (FNodeInfo& Info : Nodes)
			{
				const bool bToggledNow = bToggle && Info.ToggleEvery > 0;
				if (Info.Code == 0)
				{
					if (bToggledNow && Frame % Info.ToggleEvery == 0)
					{
						Info.Node->RequestSharedCollisionReinit();
					}
					continue;
				}
				// With ToggleEvery = 50 a source is silent in frames 50 to 69 and publishes from
				// 70 to 99. Frames 1 to 19 are silent too, so such a source first appears in frame
				// 20. With bToggle false every source publishes.
				Info.Node->bSharedCollisionSource = !bToggledNow || Frame % Info.ToggleEvery >= 20;
				for (FSphericalLimit& Sphere : Info.Node->SphericalLimits)
				{
					// Whole numbers of this size are exact in a float, so the reader can compare
					// radii with == and needs no tolerance.
					Sphere.Radius = static_cast<float>(Frame);
				}
			}
		}

		// Checks every user's shared spheres after a frame; returns the first fault, empty when there is none.
		FString CheckUsers(int32 Frame, bool bExpectEverySource) const
		{
			for (const FNodeInfo& User : Nodes)
			{
				if (User.Code != 0)
				{
					continue;
				}
				// Groups what the user received by source code, taken from the X offset. An entry
				// exists only once a sphere has been added to it, so reading its first radius
				// further down is always in range.
				TMap<int32, TArray<float>> RadiiBySource;
				for (const FSphericalLimit& Sphere : FAccess::GetSharedSphericalLimits(*User.Node))
				{
					RadiiBySource.FindOrAdd(static_cast<int32>(Sphere.OffsetLocation.X)).Add(Sphere.Radius);
				}
				int32 NumExpected = 0;
				for (const FNodeInfo& Source : Nodes)
				{
					// A user may read only from sources with both its family and its tag. Users in
					// this inner loop have code 0, which never counts as sharing, so finding
					// spheres under 0 is reported as a fault as well.
					const bool bShares =
						Source.Code != 0 && Source.Family == User.Family && Source.TagIndex == User.TagIndex;
					NumExpected += bShares ? 1 : 0;
					const TArray<float>* Radii = RadiiBySource.Find(Source.Code);
					if (Radii && !bShares)
					{
						return FString::
							Printf(TEXT("frame %d: a user of family %d read source %d of another family or tag"), Frame,
								User.Family, Source.Code);
					}
					// A missing source is no fault at this point, since it may be silent or the
					// user may have just been reinitialized. The count after the loop catches it
					// when every source is expected.
					if (!Radii)
					{
						continue;
					}
					const float Radius = (*Radii)[0];
					// Whole means three spheres with one radius. Radii of 100, 100 and 99 would be
					// a mix of two publishes, and two spheres would be a part of one.
					const bool bWhole = Radii->Num() == SpheresPerSource
						&& Radii->FilterByPredicate([Radius](float Other) { return Other == Radius; }).Num()
							== SpheresPerSource;
					if (!bWhole)
					{
						return FString::Printf(TEXT("frame %d: source %d's publish arrived torn (%d spheres)"), Frame,
							Source.Code, Radii->Num());
					}
					// In frame 100 radii from 89 to 100 pass. An older one means a silent source
					// is still being read, and a higher one was never published.
					if (Radius > Frame || Radius < Frame - ReadMaxAge - 1)
					{
						return FString::Printf(TEXT("frame %d: source %d's publish of frame %g is not fresh"), Frame,
							Source.Code, Radius);
					}
				}
				// At the end a user of the first tag must see 2 sources and one of the second tag
				// 1. This guards against a run in which users read nothing and so never break the
				// other rules.
				if (bExpectEverySource && RadiiBySource.Num() != NumExpected)
				{
					return FString::Printf(TEXT("frame %d: a user of family %d reads %d of its %d sources"), Frame,
						User.Family, RadiiBySource.Num(), NumExpected);
				}
			}
			return FString();
		}

		FBounzelPhysicsTestWorld TestWorld;

	private:
		FAnimNode_BounzelPhysics& MakeNode(int32 Family, int32 TagIndex, bool bSource, int32 ToggleEvery)
		{
			// This reference into the array holds only until the next node is added, so what is
			// returned is the node on the heap and not the info.
			FNodeInfo& Info = Nodes.AddDefaulted_GetRef();
			Info.Node = MakeUnique<FAnimNode_BounzelPhysics>(
				FBounzelPhysicsTestWorld::MakeSharingNode(bSource, !bSource, Tags[TagIndex]));
			Info.Family = Family;
			Info.TagIndex = TagIndex;
			Info.ToggleEvery = ToggleEvery;
			FAnimNode_BounzelPhysics& Node = *Info.Node;
			if (bSource)
			{
				// The count already includes this node, so the first code is 2. As the array only
				// grows, no two sources share a code, even across families.
				Info.Code = 1 + Nodes.Num();
				for (int32 Index = 0; Index < SpheresPerSource; ++Index)
				{
					FSphericalLimit& Sphere = Node.SphericalLimits.AddDefaulted_GetRef();
					Sphere.DrivingBone.BoneName = TEXT("root");
					// X carries the source's code and Y tells its spheres apart.
					Sphere.OffsetLocation = FVector(Info.Code, Index, 0.0);
					Sphere.Location = Sphere.OffsetLocation;
					// Far below the chain, so that the users' bones never touch them.
					Sphere.OffsetLocation.Z = Sphere.Location.Z = -500.0;
				}
			}
			return Node;
		}

		AActor* AddNode(int32 Family, int32 TagIndex, bool bSource, int32 ToggleEvery, const FVector& Location,
			AActor* AttachTo)
		{
			const int32 Index =
				TestWorld.AddNode(MakeNode(Family, TagIndex, bSource, ToggleEvery), FTransform(Location));
			AActor* Actor = TestWorld.Runner->GetComponent(Index)->GetOwner();
			if (AttachTo)
			{
				// Keeps the world transform, because Location was already given in world space. A
				// relative attachment would add the root's position a second time.
				Actor->AttachToActor(AttachTo, FAttachmentTransformRules::KeepWorldTransform);
			}
			return Actor;
		}

		void AddChildActorNode(int32 Family, int32 TagIndex, AActor* Parent)
		{
			// The order matters: the class and the attachment are set first, registering then
			// spawns the child actor, and only after that can its mesh component be fetched and
			// given to the runner.
			UChildActorComponent* Spawner = NewObject<UChildActorComponent>(Parent);
			Spawner->SetChildActorClass(ASkeletalMeshActor::StaticClass());
			Spawner->SetupAttachment(Parent->GetRootComponent());
			Spawner->RegisterComponent();
			USkeletalMeshComponent* Component =
				CastChecked<ASkeletalMeshActor>(Spawner->GetChildActor())->GetSkeletalMeshComponent();
			Component->SetSkeletalMesh(FBounzelPhysicsTestWorld::MakeMesh());
			TestWorld.Runner->AddNode(Component, MakeNode(Family, TagIndex, false, 0));
		}

		TArray<FGameplayTag> Tags;
		TArray<FNodeInfo> Nodes;
	};
}

// Sources fall silent and wake while users reinitialize and slots are cleaned up, all during
// evaluation. Faults are looked for after every frame.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedConcurrencyTest,
	"BounzelPhysics.Shared.Concurrency.FamiliesOnWorkerThreads", BounzelPhysics::SharedConcurrencyTest::Flags)

bool FBounzelPhysicsSharedConcurrencyTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedConcurrencyTest;
	// A cleanup pass in every frame, while the nodes evaluate, and a short grace so that silent slots really go.
	const FScopedBounzelConsoleVariable Interval(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupInterval"),
		TEXT("0"));
	const FScopedBounzelConsoleVariable MaxAge(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupMaxAge"),
		TEXT("3"));
	FSharingFamilies Families;

	// In 240 frames the source toggled every 50 falls silent again four times after the start, and
	// the one toggled every 70 three times.
	constexpr int32 NumToggledFrames = 240;
	// From frame 241 on nothing is toggled, which leaves every source and user time to find each
	// other again before the full count in frame 320.
	constexpr int32 NumSettleFrames = 80;
	FString Fault;
	// Stops at the first fault, so the message names the frame where things went wrong and not a
	// later consequence. Counting from 1 keeps a radius of 0 out of the published values.
	for (int32 Frame = 1; Frame <= NumToggledFrames + NumSettleFrames && Fault.IsEmpty(); ++Frame)
	{
		Families.PrepareFrame(Frame, Frame <= NumToggledFrames);
		Families.TestWorld.Runner->Tick(FrameTime, EAnimNodeTestThreading::WorkerThreadsOverlappingFrameEnd);
		Fault = Families.CheckUsers(Frame, Frame == NumToggledFrames + NumSettleFrames);
	}
	TestTrue(Fault.IsEmpty() ? TEXT("every read is one whole, fresh publish of the family") : *Fault, Fault.IsEmpty());
	return true;
}

// Sixteen tasks ask for one root, one tag and one source id. Whoever comes first creates the entry
// and slot, and the rest must get the same ones.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedRacingCreationTest,
	"BounzelPhysics.Shared.Concurrency.RacingCreation", BounzelPhysics::SharedConcurrencyTest::Flags)

bool FBounzelPhysicsSharedRacingCreationTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedConcurrencyTest;
	FBounzelPhysicsTestWorld TestWorld;
	UBounzelPhysicsSharedCollisionSubsystem* Registry =
		TestWorld.World->GetSubsystem<UBounzelPhysicsSharedCollisionSubsystem>();
	AActor* Root = TestWorld.World->SpawnActor<ASkeletalMeshActor>();
	const FGameplayTag Tag(TEXT("Bounzel.Shared.Stress.A"));
	constexpr int32 NumTasks = 16;
	using FEntryPtr = UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr;
	using FSlotPtr = FBounzelPhysicsSharedCollisionEntry::FSlotPtr;
	TArray<FEntryPtr> Entries;
	TArray<FSlotPtr> Slots;
	// Sized before the tasks start, so each task writes to an element of its own and the arrays
	// are never reallocated under another thread. No lock is needed for the results.
	Entries.SetNum(NumTasks);
	Slots.SetNum(NumTasks);
	TArray<TFuture<void>> Tasks;
	for (int32 Task = 0; Task < NumTasks; ++Task)
	{
		Tasks.Add(Async(EAsyncExecution::ThreadPool, [Registry, Root, Tag, Task, &Entries, &Slots]()
		{
			Entries[Task] = Registry->FindOrCreateEntryForFamilyRoot(Root, Tag);
			Slots[Task] = Entries[Task]->GetOrCreateSlot(7);
		}));
	}
	// Waits for all tasks before anything is compared. They also hold references to the local
	// arrays, which must not go out of scope while a task runs.
	for (TFuture<void>& Task : Tasks)
	{
		Task.Wait();
	}
	for (int32 Task = 1; Task < NumTasks; ++Task)
	{
		TestTrue(TEXT("one entry however many sources race to create it"), Entries[Task] == Entries[0]);
		TestTrue(TEXT("one slot per source id"), Slots[Task] == Slots[0]);
	}
	// Equal pointers show that every task got the same slot. The count also shows that no second
	// one was left behind in the entry.
	TestEqual(TEXT("slots"), Entries[0]->GetSlotCount(), 1);
	return true;
}

#endif
