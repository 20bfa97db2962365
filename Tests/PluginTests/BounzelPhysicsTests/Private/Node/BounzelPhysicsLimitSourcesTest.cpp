/*
 * Checks where a node's collision limits come from and where they end up in the simulation space.
 * The tests configure an FAnimNode_BounzelPhysics, hand it to an FBounzelPhysicsTestWorld that
 * starts and ticks it, and read the results straight from the node's arrays. Limits set on the
 * node are read back from SphericalLimits and its siblings; those taken from a data asset or a
 * physics asset are read from SphericalLimitsData and its siblings, where SourceType tells them
 * apart. The last test runs two nodes side by side and demands bitwise equal placements, so a
 * placement kept between frames can't drift from a fresh one.
 */
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AutomationTest.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::LimitSourcesTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	constexpr float FrameTime = 1.0f / 60.0f;
	constexpr double Tolerance = 1e-6;

	// Sets the placement inputs that the limit kinds have in common and leaves the rest at their
	// defaults, SourceType included. The data asset test relies on that default being AnimNode.
	// NAME_None as the bone leaves the limit unbound.
	template <typename TLimit>
	TLimit MakeDriven(FName DrivingBone, const FVector& OffsetLocation = FVector::ZeroVector,
		const FRotator& OffsetRotation = FRotator::ZeroRotator)
	{
		TLimit Limit;
		Limit.DrivingBone.BoneName = DrivingBone;
		Limit.OffsetLocation = OffsetLocation;
		Limit.OffsetRotation = OffsetRotation;
		return Limit;
	}

	// Counts by tag rather than by array size, because one data array can hold limits from the
	// data asset and from the physics asset at the same time.
	template <typename TLimit>
	int32 CountOfSource(const TArray<TLimit>& Limits, ECollisionSourceType SourceType)
	{
		return Limits.FilterByPredicate([SourceType](const TLimit& Limit)
		{
			return Limit.SourceType == SourceType;
		}).Num();
	}

	// hair_02 with two spheres, a capsule, a box and a convex element; a body on a bone the mesh lacks.
	UPhysicsAsset* MakePhysicsAsset()
	{
		UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(GetTransientPackage());
		USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(Asset);
		Body->BoneName = TEXT("hair_02");
		FKSphereElem& Sphere = Body->AggGeom.SphereElems.Emplace_GetRef(2.0f);
		// Has to be set before the next Emplace: that call may reallocate SphereElems and leave
		// this reference dangling.
		Sphere.Center = FVector(0.0, 0.0, 3.0);
		// Stays centred on the bone. It comes second, so element 0 of the node's spheres is
		// expected to be the one of radius 2.
		Body->AggGeom.SphereElems.Emplace(1.5f);
		FKSphylElem& Capsule = Body->AggGeom.SphylElems.Emplace_GetRef(1.0f, 6.0f);
		Capsule.Center = FVector(1.0, 0.0, 0.0);
		Capsule.Rotation = FRotator(90.0, 0.0, 0.0);
		FKBoxElem& Box = Body->AggGeom.BoxElems.AddDefaulted_GetRef();
		// These are full edge lengths, whereas a box limit stores half of them: 4, 6, 8 should
		// arrive as an extent of 2, 3, 4.
		Box.X = 4.0f;
		Box.Y = 6.0f;
		Box.Z = 8.0f;
		Body->AggGeom.ConvexElems.AddDefaulted();
		Asset->SkeletalBodySetups.Add(Body);

		USkeletalBodySetup* Missing = NewObject<USkeletalBodySetup>(Asset);
		Missing->BoneName = TEXT("tail_01");
		// If the body weren't skipped for its missing bone, this sphere would raise the node's
		// count from the expected two to three.
		Missing->AggGeom.SphereElems.Emplace(5.0f);
		Asset->SkeletalBodySetups.Add(Missing);
		return Asset;
	}

	// Compares the stored bytes, which is stricter than a comparison by value: 0.0 and -0.0 count
	// as different, and no tolerance applies. Both types are plain runs of doubles without
	// padding, so no undefined bytes enter the comparison.
	bool IsSameBits(const FVector& A, const FVector& B)
	{
		return FMemory::Memcmp(&A, &B, sizeof(FVector)) == 0;
	}

	bool IsSameBits(const FQuat& A, const FQuat& B)
	{
		return FMemory::Memcmp(&A, &B, sizeof(FQuat)) == 0;
	}

	// Each limit of Kept where Fresh has it, bit for bit.
	template <typename TLimit>
	void ExpectSamePlacements(FAutomationTestBase& Test, const FString& What, const TArray<TLimit>& Kept,
		const TArray<TLimit>& Fresh)
	{
		// Fresh is read with the indices of Kept, so it must hold at least as many limits, in the
		// same order.
		for (int32 Index = 0; Index < Kept.Num(); ++Index)
		{
			const TLimit& A = Kept[Index];
			const TLimit& B = Fresh[Index];
			// FVector::ToString rounds to three decimals, so a failure may print two locations
			// that look the same although their bits differ.
			Test.TestTrue(FString::Printf(TEXT("%s: limit %d placed as afresh (%s %s, %s %s)"), *What, Index,
							  *A.Location.ToString(), *A.Rotation.ToString(), *B.Location.ToString(),
							  *B.Rotation.ToString()),
				A.bEnable == B.bEnable && IsSameBits(A.Location, B.Location) && IsSameBits(A.Rotation, B.Rotation));
		}
	}
}

// Covers limits set directly on a node: bound to an existing bone, bound to a name the skeleton
// lacks, and unbound. The first node uses the default simulation space and the second the world,
// so the same rules are checked against two frames.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitSourcesPlacementTest, "BounzelPhysics.LimitSources.Placement",
	BounzelPhysics::LimitSourcesTest::Flags)

bool FBounzelPhysicsLimitSourcesPlacementTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitSourcesTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.SphericalLimits = {
		MakeDriven<FSphericalLimit>(TEXT("hair_02"), FVector(1.0, 0.0, 0.0), FRotator(0.0, 90.0, 0.0)),
		MakeDriven<FSphericalLimit>(TEXT("no_such_bone")),
	};
	Node.CapsuleLimits = {MakeDriven<FCapsuleLimit>(TEXT("hair_01"), FVector(0.0, 0.0, 5.0))};
	Node.BoxLimits = {MakeDriven<FBoxLimit>(TEXT("hair_01"), FVector(0.0, 0.0, -5.0))};
	Node.PlanarLimits = {
		MakeDriven<FPlanarLimit>(NAME_None, FVector(0.0, 0.0, -5.0), FRotator(0.0, 0.0, 90.0)),
		MakeDriven<FPlanarLimit>(TEXT("no_such_bone"), FVector(0.0, 0.0, -5.0)),
		MakeDriven<FPlanarLimit>(TEXT("hair_01"), FVector(0.0, 0.0, 2.0)),
	};
	// The index names this node in later Runner calls. The node has to be added before Initialize,
	// and the bone input set before the Tick that places the limits.
	const int32 Index = TestWorld.AddNode(Node);
	TestWorld.Runner->Initialize();
	// hair_02 sits at (20, 0, 0), turned a quarter about Z and scaled by 2.
	TestWorld.Runner->SetInputBoneTransform(Index, TEXT("hair_02"),
		FTransform(FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI), FVector(10.0, 0.0, 0.0), FVector(2.0)));
	TestWorld.Runner->Tick(FrameTime);

	const FSphericalLimit& OnTurnedBone = Node.SphericalLimits[0];
	TestTrue(TEXT("a limit on an evaluable bone is enabled"), OnTurnedBone.bEnable);
	// The offset (1, 0, 0) is scaled by 2 to (2, 0, 0), turned a quarter about Z to (0, 2, 0), and
	// added to the bone's (20, 0, 0).
	TestEqual(TEXT("the offset is turned and scaled with its bone"), OnTurnedBone.Location, FVector(20.0, 2.0, 0.0),
		Tolerance);
	// The bone's quarter turn and the offset's own 90 degrees of yaw add up to 180, so forward
	// ends up along -X.
	TestEqual(TEXT("the offset rotation turns the limit in its bone's frame"),
		OnTurnedBone.Rotation.RotateVector(FVector::ForwardVector), FVector(-1.0, 0.0, 0.0), Tolerance);
	TestFalse(TEXT("a limit on a missing bone is disabled"), Node.SphericalLimits[1].bEnable);
	// hair_01 sits at (10, 0, 0) without a turn, so the capsule and the box simply add their
	// offsets to it.
	TestEqual(TEXT("capsule on its bone"), Node.CapsuleLimits[0].Location, FVector(10.0, 0.0, 5.0), Tolerance);
	TestEqual(TEXT("box on its bone"), Node.BoxLimits[0].Location, FVector(10.0, 0.0, -5.0), Tolerance);

	const FPlanarLimit& Unbound = Node.PlanarLimits[0];
	TestTrue(TEXT("a plane without a driving bone is enabled"), Unbound.bEnable);
	TestEqual(TEXT("a plane without a driving bone stands at its offsets"), Unbound.Location, FVector(0.0, 0.0, -5.0),
		Tolerance);
	// Rolled a quarter: its up axis, the normal, turns from +Z to +Y.
	TestEqual(TEXT("its normal is its rotated up axis"), FVector(Unbound.Plane.X, Unbound.Plane.Y, Unbound.Plane.Z),
		FVector(0.0, 1.0, 0.0), Tolerance);
	// The location (0, 0, -5) is perpendicular to the normal (0, 1, 0), so the dot product is 0
	// even though the plane was moved.
	TestEqual(TEXT("its W is the normal's dot with its location"), Unbound.Plane.W, 0.0, Tolerance);
	// A name that can't be resolved is not treated like NAME_None: the unbound plane above is
	// enabled, this one is not.
	TestFalse(TEXT("a plane whose named bone is missing is disabled"), Node.PlanarLimits[1].bEnable);
	TestTrue(TEXT("and its plane is not computed"), FVector(Node.PlanarLimits[1].Plane) == FVector::ZeroVector);
	const FPlanarLimit& OnBone = Node.PlanarLimits[2];
	TestTrue(TEXT("a plane on its bone is enabled"), OnBone.bEnable);
	// The plane stands at (10, 0, 2) with its normal along +Z, so only the height counts: 0 * 10 +
	// 1 * 2 = 2.
	TestEqual(TEXT("a plane on its bone: W"), OnBone.Plane.W, 2.0, Tolerance);

	// In world space the limits are placed in the world.
	FAnimNode_BounzelPhysics WorldNode;
	WorldNode.RootBone.BoneName = TEXT("hair_01");
	WorldNode.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace;
	WorldNode.SphericalLimits = {MakeDriven<FSphericalLimit>(TEXT("hair_02"), FVector(0.0, 0.0, 5.0))};
	WorldNode.PlanarLimits = {MakeDriven<FPlanarLimit>(NAME_None, FVector(0.0, 0.0, -5.0))};
	// Joins the same test world after the first node has already run. The limits are read right
	// afterwards without a Tick, so this test depends on StartNode having evaluated the node once.
	TestWorld.StartNode(WorldNode, FTransform(FVector(100.0, 0.0, 0.0)));
	// The component's 100 along X, plus hair_02's 20 within the component, plus the offset of 5 in
	// height.
	TestEqual(TEXT("world space: the sphere"), WorldNode.SphericalLimits[0].Location, FVector(120.0, 0.0, 5.0),
		Tolerance);
	TestEqual(TEXT("world space: the unbound plane follows the component"), WorldNode.PlanarLimits[0].Location,
		FVector(100.0, 0.0, -5.0), Tolerance);
	// The normal (0, 0, 1) dotted with (100, 0, -5) gives -5; the component's shift along X lies
	// within the plane and doesn't change W.
	TestEqual(TEXT("world space: the plane's W"), WorldNode.PlanarLimits[0].Plane.W, -5.0, Tolerance);
	return true;
}

// Checks that limits copied from a data asset are refreshed rather than piled up, that they live
// beside physics asset limits without mixing, and that they go once the asset is taken away. The
// asset's limits carry differing SourceType values, so the counts come out right only if the
// copies are tagged anew.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitSourcesDataAssetTest,
	"BounzelPhysics.LimitSources.DataAssetLimits", BounzelPhysics::LimitSourcesTest::Flags)

bool FBounzelPhysicsLimitSourcesDataAssetTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitSourcesTest;
	FBounzelPhysicsTestWorld TestWorld;
	UBounzelPhysicsLimitsDataAsset* Asset = NewObject<UBounzelPhysicsLimitsDataAsset>(GetTransientPackage());
	// The sphere says it was set on a node: its copies must still be recognised as the asset's.
	Asset->SphericalLimits = {MakeDriven<FSphericalLimit>(TEXT("hair_02"), FVector(0.0, 0.0, 5.0))};
	Asset->CapsuleLimits = {MakeDriven<FCapsuleLimit>(TEXT("hair_01"))};
	// Mislabelled as coming from the physics asset. A copy that kept this tag would be missing
	// from the DataAsset count and would make two PhysicsAsset capsules instead of one.
	Asset->CapsuleLimits[0].SourceType = ECollisionSourceType::PhysicsAsset;
	Asset->BoxLimits = {MakeDriven<FBoxLimit>(TEXT("hair_01"))};
	Asset->BoxLimits[0].SourceType = ECollisionSourceType::DataAsset;
	Asset->PlanarLimits = {MakeDriven<FPlanarLimit>(NAME_None)};

	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.LimitsDataAsset = Asset;
	Node.PhysicsAssetForLimits = MakePhysicsAsset();
	TestWorld.StartNode(Node);
	// Several evaluations are needed to expose duplicates: if old copies weren't removed before
	// new ones were added, the counts below would grow with the frames.
	TestWorld.Runner->RunFrames(3, FrameTime);

	TestEqual(TEXT("one copy of the asset's sphere after several evaluations"),
		CountOfSource(Node.SphericalLimitsData, ECollisionSourceType::DataAsset), 1);
	TestEqual(TEXT("one copy of the asset's capsule"),
		CountOfSource(Node.CapsuleLimitsData, ECollisionSourceType::DataAsset), 1);
	TestEqual(TEXT("one copy of the asset's box"), CountOfSource(Node.BoxLimitsData, ECollisionSourceType::DataAsset),
		1);
	// The total can be used here because the physics asset yields no planes.
	TestEqual(TEXT("one copy of the asset's plane, and nothing else"), Node.PlanarLimitsData.Num(), 1);
	TestEqual(TEXT("the physics asset's spheres remain beside them"),
		CountOfSource(Node.SphericalLimitsData, ECollisionSourceType::PhysicsAsset), 2);
	TestEqual(TEXT("the physics asset's capsule remains"),
		CountOfSource(Node.CapsuleLimitsData, ECollisionSourceType::PhysicsAsset), 1);

	// Points into the node's array, so it is good only until the next evaluation changes that
	// array. It is last used before the Tick below.
	const FSphericalLimit* Copy = Node.SphericalLimitsData.FindByPredicate(
		[](const FSphericalLimit& Limit) { return Limit.SourceType == ECollisionSourceType::DataAsset; });
	if (TestNotNull(TEXT("the sphere's copy"), Copy))
	{
		// The copy carries over the asset limit's Guid, unlike limits made from a physics asset,
		// which get a new one at each refill.
		TestTrue(TEXT("the copy keeps the asset's identity"), Copy->Guid == Asset->SphericalLimits[0].Guid);
		TestTrue(TEXT("the copy's driving bone is resolved and the copy placed"), Copy->bEnable);
		TestEqual(TEXT("the copy is placed on its bone"), Copy->Location, FVector(20.0, 0.0, 5.0), Tolerance);
	}
	// The asset's sphere still has its AnimNode tag, which shows that the retagging happened on
	// the copy and not on the shared object.
	TestTrue(TEXT("the asset itself is not changed"),
		Asset->SphericalLimits[0].SourceType == ECollisionSourceType::AnimNode);

	// Without the asset its copies go and the physics asset's stay.
	Node.LimitsDataAsset = nullptr;
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("no data-asset spheres without the asset"),
		CountOfSource(Node.SphericalLimitsData, ECollisionSourceType::DataAsset), 0);
	TestEqual(TEXT("no planes without the asset"), Node.PlanarLimitsData.Num(), 0);
	// The total equals the number of physics asset spheres, so nothing from the data asset is left
	// under another tag.
	TestEqual(TEXT("the physics asset's spheres stay"), Node.SphericalLimitsData.Num(), 2);
	return true;
}

// Follows the shapes of MakePhysicsAsset into the node's data arrays, checking the converted
// sizes, the tags and the placement, then uses one of the resulting spheres in a real collision.
// Clearing the asset at the end must empty the arrays again.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitSourcesPhysicsAssetTest,
	"BounzelPhysics.LimitSources.PhysicsAssetLimits", BounzelPhysics::LimitSourcesTest::Flags)

bool FBounzelPhysicsLimitSourcesPhysicsAssetTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitSourcesTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.PhysicsAssetForLimits = MakePhysicsAsset();
	TestWorld.StartNode(Node);
	// Guards the index: with no spheres, a default FGuid stands in, and the count check below
	// reports the failure instead of an out-of-range access here.
	const FGuid FirstGuid = Node.SphericalLimitsData.IsEmpty() ? FGuid() : Node.SphericalLimitsData[0].Guid;
	TestWorld.Runner->RunFrames(2, FrameTime);

	// The body on a missing bone and the convex element contribute nothing.
	if (!TestEqual(TEXT("two spheres"), Node.SphericalLimitsData.Num(), 2)
		|| !TestEqual(TEXT("one capsule"), Node.CapsuleLimitsData.Num(), 1)
		|| !TestEqual(TEXT("one box"), Node.BoxLimitsData.Num(), 1))
	{
		// TestEqual has already recorded the failure. Returning here keeps the code below from
		// reading element 0 of an empty array.
		return true;
	}
	TestEqual(TEXT("no planes"), Node.PlanarLimitsData.Num(), 0);
	// A reference into an array that is refilled on evaluation, so it must not be used after the
	// Tick at the end of this test.
	const FSphericalLimit& Sphere = Node.SphericalLimitsData[0];
	TestTrue(TEXT("sphere: physics-asset source, outer, its kind"),
		Sphere.SourceType == ECollisionSourceType::PhysicsAsset && Sphere.LimitType == ESphericalLimitType::Outer
			&& Sphere.Type == ECollisionLimitType::Spherical);
	TestEqual(TEXT("sphere: radius"), Sphere.Radius, 2.0f);
	// The element's centre (0, 0, 3) becomes an offset from hair_02 at (20, 0, 0).
	TestEqual(TEXT("sphere: placed at its centre on the bone"), Sphere.Location, FVector(20.0, 0.0, 3.0), Tolerance);
	TestTrue(TEXT("sphere: enabled"), Sphere.bEnable);
	TestFalse(TEXT("the limits get new identities at each refill"), Sphere.Guid == FirstGuid);

	const FCapsuleLimit& Capsule = Node.CapsuleLimitsData[0];
	TestTrue(TEXT("capsule: physics-asset source, its kind"),
		Capsule.SourceType == ECollisionSourceType::PhysicsAsset && Capsule.Type == ECollisionLimitType::Capsule);
	TestEqual(TEXT("capsule: radius"), Capsule.Radius, 1.0f);
	TestEqual(TEXT("capsule: length"), Capsule.Length, 6.0f);
	TestEqual(TEXT("capsule: offset"), Capsule.OffsetLocation, FVector(1.0, 0.0, 0.0), Tolerance);
	// The capsule's long axis is its local Z. GetAbs drops the sign, because a capsule pointing
	// along -X has the same shape as one along +X.
	TestEqual(TEXT("capsule: pitched a quarter, its axis lies along X"),
		Capsule.Rotation.RotateVector(FVector::UpVector).GetAbs(), FVector(1.0, 0.0, 0.0), Tolerance);

	const FBoxLimit& Box = Node.BoxLimitsData[0];
	TestTrue(TEXT("box: physics-asset source, its kind"),
		Box.SourceType == ECollisionSourceType::PhysicsAsset && Box.Type == ECollisionLimitType::Box);
	TestEqual(TEXT("box: half its edge lengths"), Box.Extent, FVector(2.0, 3.0, 4.0), Tolerance);

	// The bodies become colliders: a bone inside the sphere body is pushed out of it.
	FBounzelPhysicsModifyBone Bone;
	// The bone's own radius adds to the sphere's: the bone starts 1 above the centre at height 3
	// and must end at 3 + 2 + 1 = 6, pushed straight up.
	Bone.PhysicsSettings.Radius = 1.0f;
	Bone.Location = FVector(20.0, 0.0, 4.0);
	// Passes just the first sphere, so the second one on the same bone can't affect the result.
	Node.AdjustBySphereCollision(Bone, {Sphere});
	TestEqual(TEXT("a bone is pushed out of the body's sphere"), Bone.Location, FVector(20.0, 0.0, 6.0), Tolerance);

	Node.PhysicsAssetForLimits = nullptr;
	TestWorld.Runner->Tick(FrameTime);
	// Counts can't be negative, so a sum of 0 means that all three arrays are empty.
	TestEqual(TEXT("without the physics asset its limits go"),
		Node.SphericalLimitsData.Num() + Node.CapsuleLimitsData.Num() + Node.BoxLimitsData.Num(), 0);
	return true;
}

// Guards the reuse of placements between frames. A placement may be kept only while everything it
// depends on is unchanged, so the cases alter those inputs one after another and compare against a
// node that can't reuse anything.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitSourcesKeptPlacementTest,
	"BounzelPhysics.LimitSources.KeptPlacementFollowsItsInputs", BounzelPhysics::LimitSourcesTest::Flags)

bool FBounzelPhysicsLimitSourcesKeptPlacementTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitSourcesTest;
	// Two nodes with the same limits see the same changes. The second forgets its placements before every frame and
	// so places each limit afresh; the first keeps what it can and must agree with it bit for bit.
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Nodes[2];
	// The nodes have separate components, and these indices select the component and bone inputs
	// that belong to each, so a change has to be made once per node.
	int32 Indices[2];
	for (int32 Which = 0; Which < 2; ++Which)
	{
		FAnimNode_BounzelPhysics& Node = Nodes[Which];
		Node.RootBone.BoneName = TEXT("hair_01");
		// Has no bearing on the first cases; it is set up front for the later ones that switch to
		// BaseBoneSpace.
		Node.SimulationBaseBone.BoneName = TEXT("hair_01");
		Node.Gravity = FVector(0.0, 0.0, -980.0);
		// Two limits on one bone, one on a bone a lower level of detail drops, one on the root.
		Node.SphericalLimits = {
			MakeDriven<FSphericalLimit>(TEXT("hair_02"), FVector(1.0, 2.0, -3.0)),
			MakeDriven<FSphericalLimit>(TEXT("hair_03"), FVector(0.0, 0.0, -4.0)),
		};
		Node.CapsuleLimits = {
			MakeDriven<FCapsuleLimit>(TEXT("hair_02"), FVector(0.0, 0.0, -5.0), FRotator(0.0, 0.0, 90.0)),
		};
		Node.BoxLimits = {MakeDriven<FBoxLimit>(TEXT("root"), FVector(15.0, 0.0, -9.0), FRotator(0.0, 20.0, 0.0))};
		Indices[Which] = TestWorld.AddNode(Node);
	}
	TestWorld.Runner->Initialize();

	FBounzelPhysicsTestWorld* const World = &TestWorld;
	// What labels the failures, Change alters one node's inputs, and bDroppedBoneEvaluable says
	// whether the limit on hair_03 should be enabled afterwards.
	struct FCase
	{
		const TCHAR* What;
		TFunction<void(FAnimNode_BounzelPhysics& Node, int32 Index)> Change;
		bool bDroppedBoneEvaluable;
	};
	// The order matters, because changes are not undone and each case starts from the state the
	// previous one left. The component's move, for example, is tested while the simulation space
	// is still the world.
	const FCase Cases[] = {
		{TEXT("nothing changes"), [](FAnimNode_BounzelPhysics&, int32) {}, true},
		{TEXT("the driving bone turns"),
			[World](FAnimNode_BounzelPhysics&, int32 Index)
	{
		// The bone turns without moving, so a check of its position alone would miss this. The
		// sphere's offset (1, 2, -3) turns by 0.3 radians to about (0.36, 2.21, -3).
		World->Runner->SetInputBoneTransform(Index, TEXT("hair_02"),
			FTransform(FQuat(FVector::UpVector, 0.3), FVector(10.0, 0.0, 0.0)));
	}, true},
		{TEXT("the driving bone's parent moves"),
			[World](FAnimNode_BounzelPhysics&, int32 Index)
	{
		// The input transform of hair_02 stays as it was; its limits move and scale only through
		// the parent.
		World->Runner->SetInputBoneTransform(Index, TEXT("hair_01"),
			FTransform(FQuat(FVector::ForwardVector, 0.2), FVector(10.0, 1.0, 0.0), FVector(1.5)));
	}, true},
		{TEXT("an offset location is edited"),
			[](FAnimNode_BounzelPhysics& Node, int32) { Node.SphericalLimits[0].OffsetLocation.Z = -3.5; }, true},
		{TEXT("an offset rotation is edited"),
			[](FAnimNode_BounzelPhysics& Node, int32) { Node.CapsuleLimits[0].OffsetRotation.Pitch = 30.0; }, true},
		{TEXT("the simulation space becomes the world"), [](FAnimNode_BounzelPhysics& Node, int32)
	{ Node.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace; }, true},
		{TEXT("the component moves in the world"),
			[World](FAnimNode_BounzelPhysics&, int32 Index)
	{
		// The bones don't change relative to the component here, so just the component's transform
		// can reveal that world space placements are out of date.
		World->Runner->GetComponent(Index)->SetWorldTransform(
			FTransform(FQuat(FVector::UpVector, 0.5), FVector(30.0, -20.0, 5.0)));
	}, true},
		{TEXT("the simulation space becomes the base bone's"), [](FAnimNode_BounzelPhysics& Node, int32)
	{ Node.SimulationSpace = EBounzelPhysicsSimulationSpace::BaseBoneSpace; }, true},
		{TEXT("the base bone moves"),
			[World](FAnimNode_BounzelPhysics&, int32 Index)
	{
		// hair_01 is the base bone and also the parent of hair_02, so the frame and those limits
		// move together, while the box on the root stays behind.
		World->Runner->SetInputBoneTransform(Index, TEXT("hair_01"),
			FTransform(FQuat(FVector::RightVector, -0.25), FVector(12.0, 0.0, 2.0)));
	}, true},
		{TEXT("a driving bone drops out with the level of detail"), [World](FAnimNode_BounzelPhysics&, int32 Index)
	{ World->Runner->GetComponent(Index)->SetForcedLOD(2); }, false},
		{TEXT("and comes back"), [World](FAnimNode_BounzelPhysics&, int32 Index)
	{ World->Runner->GetComponent(Index)->SetForcedLOD(1); }, true},
		{TEXT("the simulation space becomes the component's again"), [](FAnimNode_BounzelPhysics& Node, int32)
	{ Node.SimulationSpace = EBounzelPhysicsSimulationSpace::ComponentSpace; }, true},
	};
	FAnimNode_BounzelPhysics& Kept = Nodes[0];
	FAnimNode_BounzelPhysics& Fresh = Nodes[1];
	for (const FCase& Case : Cases)
	{
		// Both nodes get the change before the shared Tick, so they meet it in the same frame.
		for (int32 Which = 0; Which < 2; ++Which)
		{
			Case.Change(Nodes[Which], Indices[Which]);
		}
		// The frame of the change, then one that may keep what it placed.
		for (int32 Frame = 0; Frame < 2; ++Frame)
		{
			// The limits are of different types, so the list holds pointers to their common base,
			// where Placement lives. A limit added to the nodes above must be listed here too, or
			// the second node would keep its placement and the comparison would prove nothing for
			// it.
			for (FCollisionLimitBase* Limit : {static_cast<FCollisionLimitBase*>(&Fresh.SphericalLimits[0]),
					 static_cast<FCollisionLimitBase*>(&Fresh.SphericalLimits[1]),
					 static_cast<FCollisionLimitBase*>(&Fresh.CapsuleLimits[0]),
					 static_cast<FCollisionLimitBase*>(&Fresh.BoxLimits[0])})
			{
				// A default Placement matches no earlier state, so the next evaluation has to
				// compute the limit again. It is reset before the second frame as well, since the
				// first Tick filled it in.
				Limit->Placement = FCollisionLimitPlacement();
			}
			TestWorld.Runner->Tick(FrameTime);
			const FString What = FString::Printf(TEXT("%s, frame %d"), Case.What, Frame + 1);
			ExpectSamePlacements(*this, What, Kept.SphericalLimits, Fresh.SphericalLimits);
			ExpectSamePlacements(*this, What, Kept.CapsuleLimits, Fresh.CapsuleLimits);
			ExpectSamePlacements(*this, What, Kept.BoxLimits, Fresh.BoxLimits);
			// Equal placements alone would also pass if both nodes were wrong in the same way, so
			// the enabled state is checked against a fixed expectation.
			TestEqual(What + TEXT(": the limit on hair_03 is enabled"), Kept.SphericalLimits[1].bEnable,
				Case.bDroppedBoneEvaluable);
			for (int32 Index = 0; Index < Kept.ModifyBones.Num(); ++Index)
			{
				// Extends the comparison from the limits to their effect: a limit that differed
				// during the simulation would show up in the bones it touches.
				TestTrue(FString::Printf(TEXT("%s: bone %d simulated as afresh"), *What, Index),
					IsSameBits(Kept.ModifyBones[Index].Location, Fresh.ModifyBones[Index].Location));
			}
		}
	}
	return true;
}

#endif
