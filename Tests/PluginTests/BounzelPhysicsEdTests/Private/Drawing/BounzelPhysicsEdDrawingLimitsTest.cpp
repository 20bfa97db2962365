/*
 * Renders the edit mode into a recording draw interface and checks where limits and bones appear
 * and which shapes can be clicked. Both tests start a scene, call Render and look shapes up by
 * position among the recorded primitives, so a shape is identified by where it stands. The first
 * sets its limits on the graph node before Start and checks the way from base-bone space to
 * component space. The second fills the runtime node's arrays after Start and clicks recorded hit
 * proxies. The clock is held by hand because a node that has not evaluated lately draws nothing.
 */
#include "Animation/DebugSkelMeshComponent.h"
#include "Drawing/BounzelPhysicsEdDrawingFixture.h"
#include "GameFramework/Actor.h"
#include "HAL/StandInClock.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::DrawingTest
{
	namespace
	{
		// Gives the first primitive of this kind whose Start lies at Location, or null when there
		// is none. The pointer leads into Primitives, so it must not outlive that array. Only
		// Start is compared; a caller that cares about rotation, extent or end point checks those
		// on the result.
		const FRecordedPrimitive* FindDrawnAt(const TArray<FRecordedPrimitive>& Primitives, ERecordedPrimitiveKind Kind,
			const FVector& Location)
		{
			// The tolerance absorbs the rounding left by turning offsets through quaternions.
			return Primitives.FindByPredicate([Kind, &Location](const FRecordedPrimitive& Primitive)
			{ return Primitive.Kind == Kind && Primitive.Start.Equals(Location, 1.e-3); });
		}
	}
}

// Checks that limits stored relative to a turned base bone are converted back to component space
// for drawing, while data already in component space is drawn as it stands.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDrawingBaseBoneSpaceTest,
	"BounzelPhysicsEd.Drawing.BaseBoneSpaceDrawnInComponentSpace", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdDrawingBaseBoneSpaceTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using namespace BounzelPhysicsEd::EditModeTest;
	using K = ERecordedPrimitiveKind;
	const FScopedManualClock Clock(100.0);
	FEditModeFixture Scene;
	// The component stands away from the world origin, turned: what is drawn stays in component space.
	Scene.Actor->SetActorLocationAndRotation(FVector(100.0, -40.0, 20.0), FRotator(0.0, 45.0, 10.0));
	// The set-up goes to the graph node before Start, since the runtime node takes its limits from
	// there. The base bone is turned and lifted, so a missing conversion would show in both
	// rotation and position.
	Scene.GraphNode->Node.SimulationSpace = EBounzelPhysicsSimulationSpace::BaseBoneSpace;
	Scene.GraphNode->Node.SimulationBaseBone.BoneName = TEXT("spine");
	FSphericalLimit Sphere = MakeSphere(TEXT("hair_01"), FVector(4.0, 0.0, 0.0), 2.f);
	Scene.GraphNode->Node.SphericalLimits.Add(Sphere);
	FBoxLimit Box = MakeBox(TEXT("spine"), FVector(0.0, 0.0, 3.0), FVector(1.0, 2.0, 3.0));
	Box.OffsetRotation = FRotator(30.0, 0.0, 0.0);
	Scene.GraphNode->Node.BoxLimits.Add(Box);
	Scene.GraphNode->Node.PlanarLimits.Add(MakePlane(TEXT("spine"), FVector(0.0, 0.0, -2.0)));
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	// Guards the test itself: if the stored location already equalled the drawn one, the checks
	// below would pass without any conversion.
	TestFalse(TEXT("stored in base-bone space, not as drawn"),
		Scene.RuntimeNode.SphericalLimits[0].Location.Equals(FVector(0.0, 4.0, 0.0), 1.e-3));
	// Sync bones are added to the runtime node after Start. Their pose location needs no
	// conversion, so the marker is expected at exactly (7, 8, 9) further down.
	FBounzelPhysicsSyncBone& SyncBone = Scene.RuntimeNode.SyncBones.AddDefaulted_GetRef();
	SyncBone.InitialPoseLocation = FVector(7.0, 8.0, 9.0);

	FPrimitiveDrawInterface PDI;
	Scene.Driver->Render(nullptr, &PDI);
	const TArray<FRecordedPrimitive>& Drawn = FRecordedDrawing::Get(PDI);

	// hair_01 hangs 10 below the spine, which stands 10 up turned a quarter about Z: the sphere 4 along its X.
	TestNotNull(TEXT("sphere where its bone holds it"), FindDrawnAt(Drawn, K::Sphere, FVector(0.0, 4.0, 0.0)));
	TestNotNull(TEXT("its wire too"), FindDrawnAt(Drawn, K::WireSphere, FVector(0.0, 4.0, 0.0)));
	// The box 3 up from the spine, pitched 30 after the spine's turn.
	const FQuat BoxRotation = FRotator(0.0, 90.0, 0.0).Quaternion() * FRotator(30.0, 0.0, 0.0).Quaternion();
	const FRecordedPrimitive* const BoxShape = FindDrawnAt(Drawn, K::Box, FVector(0.0, 0.0, 13.0));
	if (TestNotNull(TEXT("box where its bone holds it"), BoxShape))
	{
		// The right-hand factor acts first, so the box is pitched in the spine's own frame and
		// then carried round by the spine's yaw. With the factors swapped, the pitch would be
		// about the component's Y axis instead.
		TestTrue(TEXT("box turned with the spine"), BoxShape->Rotation.Equals(BoxRotation, 1.e-3));
		TestEqual(TEXT("box extent"), BoxShape->Extent, FVector(1.0, 2.0, 3.0));
	}
	const FRecordedPrimitive* const BoxWire = FindDrawnAt(Drawn, K::WireBox, FVector(0.0, 0.0, 13.0));
	if (TestNotNull(TEXT("wire box on the box"), BoxWire))
	{
		TestTrue(TEXT("wire box turned alike"), BoxWire->Rotation.Equals(BoxRotation, 1.e-3));
	}
	// The plane's normal arrow stands along the plane's own Z axis.
	const FRecordedPrimitive* const Normal = FindDrawnAt(Drawn, K::DirectionalArrow, FVector(0.0, 0.0, 8.0));
	if (TestNotNull(TEXT("plane normal on the plane"), Normal))
	{
		// The plane lies at 10 - 2 = 8 and the arrow is 50 long, which puts its tip at 58. The
		// spine's turn about Z leaves the direction unchanged.
		TestTrue(TEXT("normal points up"), Normal->End.Equals(FVector(0.0, 0.0, 58.0), 1.e-3));
	}
	// The chain's root bone follows the animation: drawn where the pose has it.
	const FRecordedPrimitive* const RootPoint = FindDrawnAt(Drawn, K::Point, FVector::ZeroVector);
	if (TestNotNull(TEXT("root bone point at its pose"), RootPoint))
	{
		TestEqual(TEXT("bone point size"), RootPoint->Size, 5.f);
	}
	TestNotNull(TEXT("sync bone marker as stored"), FindDrawnAt(Drawn, K::Box, FVector(7.0, 8.0, 9.0)));

	// The widget stands on the shape it moves.
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
	TestTrue(TEXT("widget on the sphere"), Scene.Mode->GetWidgetLocation().Equals(FVector(0.0, 4.0, 0.0), 1.e-3));
	return true;
}

// Checks that a limit's hit proxy leads back to the very array element it was drawn from, and that
// limits which cannot be edited have no proxy. The array a limit sits in decides this, not just
// the source it claims.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDrawingHitProxiesTest,
	"BounzelPhysicsEd.Drawing.HitProxiesPickTheDrawnLimit", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdDrawingHitProxiesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using namespace BounzelPhysicsEd::EditModeTest;
	const FScopedManualClock Clock(100.0);
	FEditModeFixture Scene;
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}

	// Each limit stands at its own place, so a drawn shape tells which limit it is.
	struct FCase
	{
		const TCHAR* Name;
		// Points into one of the runtime node's arrays, so those arrays must not be resized once
		// the cases are filled.
		FCollisionLimitBase* Limit;
		// Whether the shapes must carry a hit proxy. For a disabled limit, false also means that
		// nothing may be drawn.
		bool bPickable;
	};
	TArray<FCase> Cases;
	// Writes the drawn Location directly instead of an offset, as no evaluation runs before
	// Render. It returns the address of the array element, which later serves as the limit's
	// identity.
	const auto Place = [](FCollisionLimitBase& Limit, double X, ECollisionSourceType Source, bool bEnable = true)
	{
		Limit.Location = FVector(X, 0.0, 0.0);
		Limit.SourceType = Source;
		Limit.bEnable = bEnable;
		return &Limit;
	};
	FAnimNode_BounzelPhysics& Node = Scene.RuntimeNode;
	Node.SphericalLimits = {MakeSphere(NAME_None, FVector::ZeroVector, 2.f),
		MakeSphere(NAME_None, FVector::ZeroVector, 2.f), MakeSphere(NAME_None, FVector::ZeroVector, 2.f)};
	Node.SphericalLimitsData = {MakeSphere(NAME_None, FVector::ZeroVector, 2.f),
		MakeSphere(NAME_None, FVector::ZeroVector, 2.f)};
	Node.CapsuleLimitsData = {MakeCapsule(NAME_None, FVector::ZeroVector, 2.f, 4.f)};
	Node.BoxLimits = {MakeBox(NAME_None, FVector::ZeroVector, FVector(1.0))};
	Node.PlanarLimits = {MakePlane(NAME_None, FVector::ZeroVector)};
	Node.PlanarLimitsData = {MakePlane(NAME_None, FVector::ZeroVector), MakePlane(NAME_None, FVector::ZeroVector)};
	// Built after the arrays have their final size. The places are 10 apart against a matching
	// tolerance of 0.001, so two limits cannot be mistaken for each other.
	Cases = {
		{TEXT("node sphere"), Place(Node.SphericalLimits[0], 10.0, ECollisionSourceType::AnimNode), true},
		{TEXT("disabled node sphere"), Place(Node.SphericalLimits[1], 20.0, ECollisionSourceType::AnimNode, false),
			false},
		// Pasted from an asset into the node's own array: still the node's limit.
		{TEXT("node sphere claiming the asset"), Place(Node.SphericalLimits[2], 30.0, ECollisionSourceType::DataAsset),
			true},
		{TEXT("asset sphere"), Place(Node.SphericalLimitsData[0], 40.0, ECollisionSourceType::DataAsset), true},
		{TEXT("physics-asset sphere"), Place(Node.SphericalLimitsData[1], 50.0, ECollisionSourceType::PhysicsAsset),
			false},
		{TEXT("physics-asset capsule"), Place(Node.CapsuleLimitsData[0], 60.0, ECollisionSourceType::PhysicsAsset),
			false},
		{TEXT("node box"), Place(Node.BoxLimits[0], 70.0, ECollisionSourceType::AnimNode), true},
		{TEXT("disabled node plane"), Place(Node.PlanarLimits[0], 80.0, ECollisionSourceType::AnimNode, false), true},
		// A data plane that claims to be the node's: picked in the data array it was drawn from.
		{TEXT("data plane claiming the node"), Place(Node.PlanarLimitsData[0], 90.0, ECollisionSourceType::AnimNode),
			true},
		{TEXT("physics-asset plane"), Place(Node.PlanarLimitsData[1], 100.0, ECollisionSourceType::PhysicsAsset), true},
	};

	// Has to live until the last click, because the hit proxies go with it.
	FPrimitiveDrawInterface PDI;
	Scene.Driver->Render(nullptr, &PDI);
	const TArray<FRecordedPrimitive>& Drawn = FRecordedDrawing::Get(PDI);
	const FMaterialRenderProxy* const TranslucentMaterial =
		FBounzelPhysicsEditModeTestAccessor::GetPhysicsAssetLimitMaterial(*Scene.Mode)->GetRenderProxy();
	for (const FCase& Case : Cases)
	{
		const FVector Location = Case.Limit->Location;
		// Some shapes record their place in the transform and others in Start, so either may
		// match.
		const TArray<FRecordedPrimitive> Shapes = Drawn.FilterByPredicate([&Location](const FRecordedPrimitive& Shape)
		{ return Shape.Transform.GetLocation().Equals(Location, 1.e-3) || Shape.Start.Equals(Location, 1.e-3); });
		// Being disabled does not settle it alone: the disabled sphere at 20 must be missing,
		// while the disabled plane at 80 passes this test and must be both drawn and pickable.
		if (!Case.Limit->bEnable && !Case.bPickable)
		{
			TestEqual(*FString::Printf(TEXT("%s: not drawn"), Case.Name), Shapes.Num(), 0);
			continue;
		}
		if (!TestTrue(*FString::Printf(TEXT("%s: drawn"), Case.Name), Shapes.Num() > 0))
		{
			continue;
		}
		for (const FRecordedPrimitive& Shape : Shapes)
		{
			TestEqual(*FString::Printf(TEXT("%s: every shape pickable or none"), Case.Name), Shape.HitProxy != nullptr,
				Case.bPickable);
			// Shapes recorded without a material are left out of the comparison.
			if (!Case.bPickable && Shape.MaterialRenderProxy)
			{
				TestTrue(*FString::Printf(TEXT("%s: translucent"), Case.Name),
					Shape.MaterialRenderProxy == TranslucentMaterial);
			}
		}
		if (!Case.bPickable)
		{
			continue;
		}
		// A click on the shape picks the very limit drawn there.
		Scene.Driver->Click(Shapes[0].HitProxy);
		const FCollisionLimitBase* const Picked = Scene.Mode->GetSelectedRuntimeLimit();
		if (TestNotNull(*FString::Printf(TEXT("%s: picked"), Case.Name), Picked))
		{
			// Compares addresses, not contents. For the plane at 90, which claims the node as its
			// source, the result has to be PlanarLimitsData[0]; a lookup by the claimed source
			// would end at PlanarLimits[0].
			TestTrue(*FString::Printf(TEXT("%s: the limit drawn"), Case.Name), Picked == Case.Limit);
			TestTrue(*FString::Printf(TEXT("%s: its Guid kept"), Case.Name),
				FBounzelPhysicsEditModeTestAccessor::GetSelectedGuid(*Scene.Mode) == Case.Limit->Guid);
		}
	}
	return true;
}

#endif
