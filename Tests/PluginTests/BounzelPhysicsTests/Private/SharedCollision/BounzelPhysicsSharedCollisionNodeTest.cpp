/*
 * Runs animation nodes in a small test world and checks that collision limits published by source
 * nodes reach the user nodes with the same tag in the same attachment family. A test builds its
 * nodes, adds them to the world, attaches their actors to form families, then initializes the
 * runner and steps frames. Nodes are evaluated in the order they are added, so that order decides
 * whether a user sees a publish in the same frame or one frame later. Nodes stay linked to the
 * local variables, so flags changed between frames take effect in the next evaluation.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/Actor.h"
#include "GameplayTagContainer.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SharedNodeTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// With a fixed step, the frame counts in the tests alone decide how old a publish is.
	constexpr float FrameTime = 1.0f / 60.0f;
	const FGameplayTag Skirt(TEXT("Bounzel.Shared.Skirt"));
	using FAccess = FBounzelPhysicsTestAccessor;

	FAnimNode_BounzelPhysics MakeNode(bool bSource, bool bUser, const FGameplayTag& Tag = Skirt)
	{
		return FBounzelPhysicsTestWorld::MakeSharingNode(bSource, bUser, Tag);
	}

	// A limit on the root bone, which rests at the component's origin, so that it is placed at its offset.
	template <typename TLimit>
	TLimit& AddRootLimit(TArray<TLimit>& Limits, const FVector& Offset,
		const FRotator& Rotation = FRotator::ZeroRotator)
	{
		// The returned reference points into the array, so it must be used before another limit is
		// added to that array, which may move its elements.
		TLimit& Limit = Limits.AddDefaulted_GetRef();
		Limit.DrivingBone.BoneName = TEXT("root");
		Limit.OffsetLocation = Offset;
		Limit.OffsetRotation = Rotation;
		// The root bone rests at the origin, so the placed location and rotation equal the
		// offsets.
		Limit.Location = Offset;
		Limit.Rotation = Rotation.Quaternion();
		return Limit;
	}

	AActor* GetActor(const FBounzelPhysicsTestWorld& TestWorld, int32 Index)
	{
		// Index is the value AddNode returned for the node.
		return TestWorld.Runner->GetComponent(Index)->GetOwner();
	}

	void Attach(const FBounzelPhysicsTestWorld& TestWorld, int32 Child, int32 Parent)
	{
		// Keeping the world transform means that attaching does not move the child. The transforms
		// passed to AddNode therefore remain valid for computing expected positions.
		GetActor(TestWorld, Child)
			->AttachToActor(GetActor(TestWorld, Parent), FAttachmentTransformRules::KeepWorldTransform);
	}

	int32 NumShared(const FAnimNode_BounzelPhysics& Node)
	{
		// Summing all four shapes lets a result of 0 prove that no limit of any kind was read.
		return FAccess::GetSharedSphericalLimits(Node).Num() + FAccess::GetSharedCapsuleLimits(Node).Num()
			+ FAccess::GetSharedBoxLimits(Node).Num() + FAccess::GetSharedPlanarLimits(Node).Num();
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedNodeSpacesTest, "BounzelPhysics.Shared.Node.SourceAndUsers",
	BounzelPhysics::SharedNodeTest::Flags)

bool FBounzelPhysicsSharedNodeSpacesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedNodeTest;
	FBounzelPhysicsTestWorld TestWorld;
	// The 90 degree yaw turns local X into world Y, so the source's sphere at (5, 0, 0) lands at
	// (100, 5, 0). A missing rotation would give (105, 0, 0) instead.
	const FTransform SourceTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0));
	const FTransform BothTransform(FRotator::ZeroRotator, FVector(100.0, 0.0, 50.0));
	const FTransform ComponentUserTransform(FRotator(0.0, -30.0, 0.0), FVector(0.0, 50.0, 0.0));
	// The roll tips the plane's up normal to +Y, and the source's yaw then turns it to -X. A
	// normal left along Z would not change under yaw, so a forgotten rotation would go unnoticed.
	const FRotator PlaneRotation(0.0, 0.0, 90.0);

	FAnimNode_BounzelPhysics Source = MakeNode(true, false);
	AddRootLimit(Source.SphericalLimits, FVector(5.0, 0.0, 0.0)).Radius = 7.0f;
	// This disabled sphere must not be published. The users expect two spheres, with radii 7 and
	// 11, and this one would make three.
	FSphericalLimit& Unplaced = AddRootLimit(Source.SphericalLimits, FVector::ZeroVector);
	Unplaced.DrivingBone.BoneName = TEXT("missing");
	Unplaced.bEnable = false;
	Unplaced.Radius = 99.0f;
	AddRootLimit(Source.CapsuleLimits, FVector(0.0, 5.0, 0.0)).Length = 8.0f;
	AddRootLimit(Source.BoxLimits, FVector(0.0, 0.0, 5.0)).Extent = FVector(1.0, 2.0, 3.0);
	AddRootLimit(Source.PlanarLimits, FVector(0.0, 0.0, -10.0), PlaneRotation);
	// A node with both flags publishes only.
	FAnimNode_BounzelPhysics Both = MakeNode(true, true);
	AddRootLimit(Both.SphericalLimits, FVector(0.0, 0.0, 20.0)).Radius = 11.0f;
	FAnimNode_BounzelPhysics WorldUser = MakeNode(false, true);
	WorldUser.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace;
	FAnimNode_BounzelPhysics ComponentUser = MakeNode(false, true);
	FAnimNode_BounzelPhysics OtherFamilyUser = MakeNode(false, true);
	FAnimNode_BounzelPhysics OtherTagUser = MakeNode(false, true, FGameplayTag(TEXT("Bounzel.Shared.Hair")));

	// The source is added ahead of the other publisher and the users. The checks below expect its
	// sphere first in the merged list.
	const int32 SourceIndex = TestWorld.AddNode(Source, SourceTransform);
	Attach(TestWorld, TestWorld.AddNode(Both, BothTransform), SourceIndex);
	Attach(TestWorld, TestWorld.AddNode(WorldUser, FTransform(FVector(0.0, 0.0, 30.0))), SourceIndex);
	Attach(TestWorld, TestWorld.AddNode(ComponentUser, ComponentUserTransform), SourceIndex);
	// Left unattached, this actor is the root of its own family, so the matching tag alone must
	// not be enough to share.
	TestWorld.AddNode(OtherFamilyUser);
	Attach(TestWorld, TestWorld.AddNode(OtherTagUser), SourceIndex);
	TestWorld.Runner->Initialize();
	TestWorld.Runner->RunFrames(3, FrameTime);

	// This node has the same tag and family as the source and is flagged as a user too, so 0 shows
	// that the source flag takes precedence.
	TestEqual(TEXT("a source reads nothing"), NumShared(Both), 0);
	TestEqual(TEXT("another family shares nothing"), NumShared(OtherFamilyUser), 0);
	TestEqual(TEXT("another tag shares nothing"), NumShared(OtherTagUser), 0);

	// Where the limits are in world space, and the plane's normal there.
	const FVector SphereInWorld = SourceTransform.TransformPosition(FVector(5.0, 0.0, 0.0));
	const FVector BothSphereInWorld = BothTransform.TransformPosition(FVector(0.0, 0.0, 20.0));
	const FVector BoxInWorld = SourceTransform.TransformPosition(FVector(0.0, 0.0, 5.0));
	const FVector PlaneInWorld = SourceTransform.TransformPosition(FVector(0.0, 0.0, -10.0));
	// The normal is a direction, so it takes both rotations but no translation.
	const FVector PlaneNormalInWorld =
		SourceTransform.GetRotation().RotateVector(PlaneRotation.Quaternion().RotateVector(FVector::UpVector));
	struct FUserCase
	{
		const TCHAR* What;
		const FAnimNode_BounzelPhysics* Node;
		// Maps an expected world position into the space the user simulates in: identity for world
		// space, the inverse of the component's transform for component space.
		FTransform WorldToSimulation;
	};
	const FUserCase Users[] = {
		{TEXT("world-space user"), &WorldUser, FTransform::Identity},
		{TEXT("component-space user"), &ComponentUser, ComponentUserTransform.Inverse()},
	};
	for (const FUserCase& User : Users)
	{
		const TArray<FSphericalLimit>& Spheres = FAccess::GetSharedSphericalLimits(*User.Node);
		const TArray<FPlanarLimit>& Planes = FAccess::GetSharedPlanarLimits(*User.Node);
		const FString What(User.What);
		// The checks after this index into the arrays, so a wrong count skips the user instead of
		// reading past the end.
		if (!TestEqual(What + TEXT(": the enabled spheres of both publishers"), Spheres.Num(), 2)
			|| !TestEqual(What + TEXT(": capsules"), FAccess::GetSharedCapsuleLimits(*User.Node).Num(), 1)
			|| !TestEqual(What + TEXT(": boxes"), FAccess::GetSharedBoxLimits(*User.Node).Num(), 1)
			|| !TestEqual(What + TEXT(": planes"), Planes.Num(), 1))
		{
			continue;
		}
		TestEqual(What + TEXT(": source sphere first"), Spheres[0].Location,
			User.WorldToSimulation.TransformPosition(SphereInWorld), 1e-3);
		TestEqual(What + TEXT(": radius unchanged"), Spheres[0].Radius, 7.0f);
		TestEqual(What + TEXT(": the other publisher's sphere after it"), Spheres[1].Location,
			User.WorldToSimulation.TransformPosition(BothSphereInWorld), 1e-3);
		TestTrue(What + TEXT(": enabled"), Spheres[0].bEnable && Spheres[1].bEnable);
		TestEqual(What + TEXT(": capsule length unchanged"), FAccess::GetSharedCapsuleLimits(*User.Node)[0].Length,
			8.0f);
		const FBoxLimit& Box = FAccess::GetSharedBoxLimits(*User.Node)[0];
		TestEqual(What + TEXT(": box"), Box.Location, User.WorldToSimulation.TransformPosition(BoxInWorld), 1e-3);
		TestEqual(What + TEXT(": extent unchanged"), Box.Extent, FVector(1.0, 2.0, 3.0), 1e-6);
		// Only the rotation applies to a direction. Including the translation would bend the
		// normal.
		const FVector Normal = User.WorldToSimulation.TransformVectorNoScale(PlaneNormalInWorld);
		const FVector PlaneLocation = User.WorldToSimulation.TransformPosition(PlaneInWorld);
		TestEqual(What + TEXT(": plane location"), Planes[0].Location, PlaneLocation, 1e-3);
		TestEqual(What + TEXT(": plane normal rebuilt"), FVector(Planes[0].Plane), Normal, 1e-4);
		// W is the dot product of a point on the plane and its normal. For the world-space user
		// that is (100, 0, -10) with (-1, 0, 0), giving -100, so W has to be recomputed whenever
		// the plane is moved to another space.
		TestEqual(What + TEXT(": plane distance rebuilt"), Planes[0].Plane.W,
			FVector::DotProduct(PlaneLocation, Normal), 1e-3);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedNodeFreshnessTest,
	"BounzelPhysics.Shared.Node.FreshnessAndDetachedSlots", BounzelPhysics::SharedNodeTest::Flags)

bool FBounzelPhysicsSharedNodeFreshnessTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedNodeTest;
	const FScopedBounzelConsoleVariable Interval(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupInterval"),
		TEXT("0"));
	// The limit lies above the 10 frames for reading, so the test can tell a publish that is
	// merely too old to read from a slot that has been removed.
	const FScopedBounzelConsoleVariable MaxAge(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupMaxAge"),
		TEXT("20"));
	FBounzelPhysicsTestWorld TestWorld;
	// The user is evaluated before its source, so it reads the source's publish of the frame before.
	FAnimNode_BounzelPhysics User = MakeNode(false, true);
	FAnimNode_BounzelPhysics Source = MakeNode(true, false);
	AddRootLimit(Source.SphericalLimits, FVector::ZeroVector);
	// Adding the user first puts it ahead of the source in each frame. The source is added inside
	// the Attach call below.
	const int32 UserIndex = TestWorld.AddNode(User);
	Attach(TestWorld, UserIndex, TestWorld.AddNode(Source));
	TestWorld.Runner->Initialize();

	// In frame 1 the user looks before the source has published. In frame 2 it reads the publish
	// of frame 1, while the source publishes for the last time before its flag is cleared.
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("nothing before the source's first publish"), NumShared(User), 0);
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("the previous frame's publish"), NumShared(User), 1);
	// Kept so that it can be checked for removal and compared with the entry the nodes resolve
	// later.
	const auto FirstEntry = FAccess::GetSharedCollisionEntry(User);

	// A source that stops publishing stays visible for ReadMaxAge (10) frames.
	Source.bSharedCollisionSource = false;
	// The last publish was in frame 2, so frame 12 sees an age of 10, which still counts as fresh,
	// and frame 13 an age of 11.
	TestWorld.Runner->RunFrames(10, FrameTime);
	TestEqual(TEXT("still fresh after 10 frames"), NumShared(User), 1);
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("gone after 11"), NumShared(User), 0);

	// Past CleanupMaxAge the cleanup removes the slot and the emptied entry; both nodes go back to resolving, so a
	// source that publishes again is found by its user.
	TestWorld.Runner->RunFrames(15, FrameTime);
	TestTrue(TEXT("the old entry was removed"), FirstEntry->IsDetached());
	Source.bSharedCollisionSource = true;
	TestWorld.Runner->RunFrames(3, FrameTime);
	TestEqual(TEXT("the source is seen again"), NumShared(User), 1);
	TestTrue(TEXT("through a new entry"), FAccess::GetSharedCollisionEntry(User) != FirstEntry);

	// A reinit request marks the source's slot expired when the source next evaluates (after the user): from the frame
	// after, the user reads nothing, long before ReadMaxAge.
	Source.RequestSharedCollisionReinit();
	// With the flag still set, the source could publish again and hide the effect of the reset.
	Source.bSharedCollisionSource = false;
	// In the first frame the user still reads the old publish, because the slot is marked after it
	// has evaluated. In the second the publish is only 2 frames old, so its age cannot explain the
	// empty result.
	TestWorld.Runner->RunFrames(2, FrameTime);
	TestEqual(TEXT("a reset source drops out at once"), NumShared(User), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedNodeLateSourceTest,
	"BounzelPhysics.Shared.Node.ThrottledUserFindsALateSource", BounzelPhysics::SharedNodeTest::Flags)

bool FBounzelPhysicsSharedNodeLateSourceTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedNodeTest;
	const FScopedBounzelConsoleVariable Threshold(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.InitRetryThreshold"),
		TEXT("5"));
	struct FCase
	{
		const TCHAR* Interval;
		// Frames from the source's first publish on in which the user does not find it yet.
		int32 FramesBeforeFound;
	};
	// The user warns and is throttled at its sixth failed attempt (frame 6); the source starts in frame 8. The user
	// evaluates before the source, so it can find the entry in frame 9 at the earliest; throttled with an interval of
	// 10 it tries again only in frame 16, with an interval of 0 on every evaluation.
	for (const FCase Case : {FCase{TEXT("10"), 8}, FCase{TEXT("0"), 1}})
	{
		// Declared inside the loop, as is the world, so each case runs with its own interval and
		// starts counting failed attempts from zero.
		const FScopedBounzelConsoleVariable
			ThrottleInterval(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.InitRetryThrottleInterval"),
				Case.Interval);
		const FString What = FString::Printf(TEXT("interval %s"), Case.Interval);
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics User = MakeNode(false, true);
		// The node is attached from the start with both flags off, so the family is already in
		// place and only the publishing comes late.
		FAnimNode_BounzelPhysics Source = MakeNode(false, false);
		AddRootLimit(Source.SphericalLimits, FVector::ZeroVector);
		const int32 UserIndex = TestWorld.AddNode(User);
		Attach(TestWorld, UserIndex, TestWorld.AddNode(Source));
		TestWorld.Runner->Initialize();
		// These are frames 1 to 7, in which there is nothing to find.
		TestWorld.Runner->RunFrames(7, FrameTime);

		Source.bSharedCollisionSource = true;
		// With interval 10 this runs frames 8 to 15 and the next tick is frame 16. With interval 0
		// it runs frame 8 and the next tick is frame 9.
		TestWorld.Runner->RunFrames(Case.FramesBeforeFound, FrameTime);
		TestEqual(What + TEXT(": not yet"), NumShared(User), 0);
		TestWorld.Runner->Tick(FrameTime);
		TestEqual(What + TEXT(": found at the next attempt"), NumShared(User), 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedNodeCollideTest,
	"BounzelPhysics.Shared.Node.UsersCollideWithSharedLimits", BounzelPhysics::SharedNodeTest::Flags)

bool FBounzelPhysicsSharedNodeCollideTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SharedNodeTest;
	FBounzelPhysicsTestWorld TestWorld;
	// A sphere just below hair_02 (20 along X): the user's bone starts inside it and is pushed up and out.
	FAnimNode_BounzelPhysics Source = MakeNode(true, false);
	// The source is rooted at another bone, apart from the hair_02 record compared below.
	Source.RootBone.BoneName = TEXT("skirt_01");
	// The centre is at Z -3 and the radius is 5, so the top lies at Z 2. A bone at (20, 0, 0) is 3
	// from the centre and has to rise by about 2 to leave the sphere. All nodes use the default
	// transform, so the offset means the same place for each of them.
	AddRootLimit(Source.SphericalLimits, FVector(20.0, 0.0, -3.0)).Radius = 5.0f;
	FAnimNode_BounzelPhysics User = MakeNode(false, true);
	// The same chain in the same family, without shared collision.
	FAnimNode_BounzelPhysics Bystander = MakeNode(false, false);
	const int32 SourceIndex = TestWorld.AddNode(Source);
	Attach(TestWorld, TestWorld.AddNode(User), SourceIndex);
	Attach(TestWorld, TestWorld.AddNode(Bystander), SourceIndex);
	TestWorld.Runner->Initialize();
	TestWorld.Runner->RunFrames(10, FrameTime);

	const FBounzelPhysicsModifyBone* Pushed = FBounzelPhysicsTestWorld::FindRecord(User, TEXT("hair_02"));
	const FBounzelPhysicsModifyBone* Unpushed = FBounzelPhysicsTestWorld::FindRecord(Bystander, TEXT("hair_02"));
	// Both records are dereferenced below, so a missing one ends the test here.
	if (!TestNotNull(TEXT("the user's chain"), Pushed) || !TestNotNull(TEXT("the bystander's chain"), Unpushed))
	{
		return false;
	}
	// The bound of 1 leaves slack below the expected rise of about 2. Comparing with the bystander
	// shows that the lift comes from sharing and not from the simulation itself.
	TestTrue(FString::Printf(TEXT("the shared sphere pushes the user's bone up (%g), not the bystander's (%g)"),
				 Pushed->Location.Z, Unpushed->Location.Z),
		Pushed->Location.Z > 1.0 && Unpushed->Location.Z < Pushed->Location.Z - 1.0);
	return true;
}

#endif
