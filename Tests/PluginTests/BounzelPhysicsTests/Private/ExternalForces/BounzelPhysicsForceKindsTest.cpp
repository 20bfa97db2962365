/*
 * Measures what the basic, curve, gravity and wind forces do to the two simulated hair bones in a
 * step. The tests build a node without gravity of its own, put probes around every force with
 * AddProbed, run frames and read the difference between neighbouring probes, so several forces can
 * share a chain without mixing their results. Whatever a force reads from the scene or the owning
 * character is in place before the node is initialised. Expected values are per second and
 * multiplied by the frame time, as a change of velocity for gravity and of position for the
 * others.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/WindDirectionalSourceComponent.h"
#include "Engine/WindDirectionalSource.h"
#include "Engine/World.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Curve.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Gravity.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Wind.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Misc/AutomationTest.h"
#include "BounzelPhysicsTestWorld.h"
#include "ExternalForces/BounzelPhysicsForceTestHelpers.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::ForceKindsTest
{
	using namespace BounzelPhysics::ForceTest;

	const FName SimulatedBones[] = {TEXT("hair_02"), TEXT("hair_03")};

	FBounzelPhysics_ExternalForce_Basic MakeBasic(const FVector& ForceDir, EExternalForceSpace Space)
	{
		FBounzelPhysics_ExternalForce_Basic Basic;
		Basic.ForceDir = ForceDir;
		Basic.ExternalForceSpace = Space;
		return Basic;
	}

	// 0 at the root, 2 at the tip.
	FRuntimeFloatCurve MakeRisingRate()
	{
		// Keys are joined linearly, so a bone at length rate 0.5 gets a factor of 1; the one-step
		// test counts on this with 2 * LengthRate.
		FRuntimeFloatCurve Rate;
		Rate.GetRichCurve()->AddKey(0.0f, 0.0f);
		Rate.GetRichCurve()->AddKey(1.0f, 2.0f);
		return Rate;
	}

	FRuntimeVectorCurve MakeConstantCurve(const FVector& Value)
	{
		FRuntimeVectorCurve Curve;
		// A vector curve holds one float curve per axis. Two keys with the same value make the
		// result the same at whatever time the force samples it.
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Curve.GetRichCurve(Axis)->AddKey(0.0f, static_cast<float>(Value[Axis]));
			Curve.GetRichCurve(Axis)->AddKey(1.0f, static_cast<float>(Value[Axis]));
		}
		return Curve;
	}

	FBounzelPhysics_ExternalForce_Gravity MakeGravity(float Scale)
	{
		FBounzelPhysics_ExternalForce_Gravity Gravity;
		// A range with equal ends takes the chance out of the scale. Here the scale is also the
		// strength: 980 adds 980 per second to the velocity.
		Gravity.RandomForceScaleRange = FFloatInterval(Scale, Scale);
		return Gravity;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesOneStepTest, "BounzelPhysics.Forces.OneStepOnAHangingChain",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesOneStepTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceKindsTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	// These carry +X to +Y and +Y to +Z. On a component turned this way a world direction and its
	// component-space counterpart differ, so a missed conversion shows up.
	const FQuat QuarterTurnAboutZ(FVector::UpVector, UE_DOUBLE_HALF_PI);
	const FQuat QuarterTurnAboutX(FVector::ForwardVector, UE_DOUBLE_HALF_PI);

	struct FCase
	{
		const TCHAR* What;
		FInstancedStruct Force;
		FTransform ComponentTransform;
		EPush Push;
		// Per second in the simulation (component) space, before the per-bone rate.
		FVector Expected;
		bool bRisingRate;
		// Sets up the scene or pose between AddNode, which yields the node index it receives, and
		// Initialize; null when the case needs nothing.
		TFunction<void(FBounzelPhysicsTestWorld&, int32)> Prepare;
	};

	FBounzelPhysics_ExternalForce_Basic Tripled =
		MakeBasic(FVector(0.0, 100.0, 0.0), EExternalForceSpace::ComponentSpace);
	Tripled.RandomForceScaleRange = FFloatInterval(3.0f, 3.0f);
	FBounzelPhysics_ExternalForce_Basic Rising =
		MakeBasic(FVector(0.0, 100.0, 0.0), EExternalForceSpace::ComponentSpace);
	Rising.ForceRateByBoneLengthRate = MakeRisingRate();
	FBounzelPhysics_ExternalForce_Curve Curve;
	Curve.ForceCurve = MakeConstantCurve(FVector(50.0, 0.0, -20.0));
	Curve.ExternalForceSpace = EExternalForceSpace::ComponentSpace;
	FBounzelPhysics_ExternalForce_Curve BoneSpaceCurve;
	BoneSpaceCurve.ForceCurve = MakeConstantCurve(FVector(100.0, 0.0, 0.0));
	BoneSpaceCurve.ExternalForceSpace = EExternalForceSpace::BoneSpace;
	FBounzelPhysics_ExternalForce_Gravity Overridden = MakeGravity(980.0f);
	Overridden.bUseOverrideGravityDirection = true;
	// Not a unit vector: used as it stands, it would give 1960 instead of the 980 expected below.
	Overridden.OverrideGravityDirection = FVector(2.0, 0.0, 0.0);
	FBounzelPhysics_ExternalForce_Gravity ZeroOverride = MakeGravity(980.0f);
	ZeroOverride.bUseOverrideGravityDirection = true;
	FBounzelPhysics_ExternalForce_Wind Wind;
	Wind.RandomForceScaleRange = FFloatInterval(2.0f, 2.0f);

	// Wind along world +Y at speed 3: a directional source turned a quarter about Z.
	const auto AddWind = [](FBounzelPhysicsTestWorld& TestWorld, int32)
	{
		UWindDirectionalSourceComponent* Source =
			TestWorld.World->SpawnActor<AWindDirectionalSource>(FVector::ZeroVector, FRotator(0.0, 90.0, 0.0))
				->GetComponent();
		Source->SetStrength(1.0f);
		Source->SetSpeed(3.0f);
	};
	// hair_01 turned a quarter about Z, so that hair_02 and hair_03 point along component +Y.
	const auto TurnHair = [](FBounzelPhysicsTestWorld& TestWorld, int32 NodeIndex)
	{
		TestWorld.Runner->SetInputBoneTransform(NodeIndex, TEXT("hair_01"),
			FTransform(FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI)));
	};

	// World values are worked out by undoing the component's turn. A quarter about Z takes world
	// (0, 100, 0) to component (100, 0, 0), and likewise brings wind along +Y at 3, doubled by its
	// scale, to (6, 0, 0). A quarter about X takes world down (0, 0, -980) to (0, -980, 0). In
	// bone space it is the bone's pose that turns the force: 100 along X of a bone lying along +Y
	// gives (0, 100, 0).
	const FCase Cases[] = {
		{TEXT("basic in component space"),
			FInstancedStruct::Make(MakeBasic(FVector(0.0, 100.0, 0.0), EExternalForceSpace::ComponentSpace)),
			FTransform(QuarterTurnAboutZ), EPush::Location, FVector(0.0, 100.0, 0.0), false, nullptr},
		{TEXT("basic in world space on a turned component"),
			FInstancedStruct::Make(MakeBasic(FVector(0.0, 100.0, 0.0), EExternalForceSpace::WorldSpace)),
			FTransform(QuarterTurnAboutZ), EPush::Location, FVector(100.0, 0.0, 0.0), false, nullptr},
		{TEXT("basic in bone space turns with each bone's pose"),
			FInstancedStruct::Make(MakeBasic(FVector(100.0, 0.0, 0.0), EExternalForceSpace::BoneSpace)),
			FTransform::Identity, EPush::Location, FVector(0.0, 100.0, 0.0), false, TurnHair},
		{TEXT("basic scaled by its random range"), FInstancedStruct::Make(Tripled), FTransform::Identity,
			EPush::Location, FVector(0.0, 300.0, 0.0), false, nullptr},
		{TEXT("basic by the bone's length rate"), FInstancedStruct::Make(Rising), FTransform::Identity, EPush::Location,
			FVector(0.0, 100.0, 0.0), true, nullptr},
		{TEXT("curve"), FInstancedStruct::Make(Curve), FTransform::Identity, EPush::Location, FVector(50.0, 0.0, -20.0),
			false, nullptr},
		{TEXT("curve in bone space turns with each bone's pose"), FInstancedStruct::Make(BoneSpaceCurve),
			FTransform::Identity, EPush::Location, FVector(0.0, 100.0, 0.0), false, TurnHair},
		{TEXT("gravity down in the world, into the velocity"), FInstancedStruct::Make(MakeGravity(980.0f)),
			FTransform(QuarterTurnAboutX), EPush::Velocity, FVector(0.0, -980.0, 0.0), false, nullptr},
		{TEXT("gravity along its override, normalised"), FInstancedStruct::Make(Overridden), FTransform::Identity,
			EPush::Velocity, FVector(980.0, 0.0, 0.0), false, nullptr},
		{TEXT("gravity with a zero override"), FInstancedStruct::Make(ZeroOverride), FTransform::Identity,
			EPush::Velocity, FVector::ZeroVector, false, nullptr},
		{TEXT("wind from the scene, by the random scale"), FInstancedStruct::Make(Wind), FTransform(QuarterTurnAboutZ),
			EPush::Location, FVector(6.0, 0.0, 0.0), false, AddWind},
		{TEXT("wind without a source"), FInstancedStruct::Make(Wind), FTransform::Identity, EPush::Location,
			FVector::ZeroVector, false, nullptr},
	};

	for (const FCase& Case : Cases)
	{
		// A fresh world for each case: the wind source spawned for one would otherwise also blow
		// in the next, which expects no push without a source.
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHair();
		Node.SimulationBaseBone.BoneName = TEXT("root");
		AddProbed(Node, Case.Force);
		const int32 NodeIndex = TestWorld.AddNode(Node, Case.ComponentTransform);
		if (Case.Prepare)
		{
			Case.Prepare(TestWorld, NodeIndex);
		}
		TestWorld.Runner->Initialize();
		TestWorld.Runner->RunFrames(2, FrameTime);
		for (const FName Bone : SimulatedBones)
		{
			// Taken from the node's own record, so the expected value follows the mesh's bone
			// lengths. The rising curve gives the tip, at length rate 1, twice 100 / 60, about
			// 3.33.
			const float LengthRate = FBounzelPhysicsTestWorld::FindRecord(Node, Bone)->LengthRateFromRoot;
			const double Rate = Case.bRisingRate ? 2.0 * LengthRate : 1.0;
			TestPush(*this, FString::Printf(TEXT("%s, %s"), Case.What, *Bone.ToString()),
				LastPush(Node, 0, Bone, Case.Push), Case.Expected * Rate * FrameTime);
		}
		// The other effect stays untouched: positions for an acceleration, the velocity for a push.
		const EPush Other = Case.Push == EPush::Location ? EPush::Velocity : EPush::Location;
		TestPush(*this, FString::Printf(TEXT("%s: nothing else"), Case.What),
			LastPush(Node, 0, SimulatedBones[1], Other), FVector::ZeroVector);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesRandomScaleTest, "BounzelPhysics.Forces.RandomScalePerEvaluation",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesRandomScaleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceKindsTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	FBounzelPhysics_ExternalForce_Basic Scaled =
		MakeBasic(FVector(0.0, 100.0, 0.0), EExternalForceSpace::ComponentSpace);
	Scaled.RandomForceScaleRange = FFloatInterval(1.0f, 3.0f);
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHair();
	AddProbed(Node, FInstancedStruct::Make(Scaled));
	TestWorld.AddNode(Node);
	TestWorld.Runner->Initialize();
	constexpr int32 NumFrames = 8;
	TestWorld.Runner->RunFrames(NumFrames, FrameTime);

	// One scale per evaluation, shared by every bone the force pushes in it, inside the range; drawn again next time.
	const TArray<FVector> Root = Pushes(Node, 0, SimulatedBones[0], EPush::Location);
	const TArray<FVector> Tip = Pushes(Node, 0, SimulatedBones[1], EPush::Location);
	// Both checks guard the loop, which indexes the two arrays with one counter; with too few
	// pushes the later test for differing scales would say little. A failure is already logged, so
	// returning true does not hide it.
	if (!TestTrue(TEXT("pushes in several frames"), Root.Num() >= NumFrames / 2)
		|| !TestEqual(TEXT("on both bones"), Tip.Num(), Root.Num()))
	{
		return true;
	}
	TSet<double> Scales;
	for (int32 Frame = 0; Frame < Root.Num(); ++Frame)
	{
		// Undoes the push to recover the scale: 100 along Y for 1/60 s is 1.667 at scale 1, so a
		// push of 3.333 means 2.
		const double Scale = Root[Frame].Y / (100.0 * FrameTime);
		TestTrue(FString::Printf(TEXT("frame %d: scale %f inside 1 to 3"), Frame, Scale),
			Scale >= 1.0 - 1e-6 && Scale <= 3.0 + 1e-6);
		TestPush(*this, FString::Printf(TEXT("frame %d: the tip pushed by the same scale"), Frame), Tip[Frame],
			Root[Frame]);
		Scales.Add(Scale);
	}
	TestTrue(TEXT("each evaluation draws its own scale"), Scales.Num() > 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesBoneFilterTest, "BounzelPhysics.Forces.BoneFilters",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesBoneFilterTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceKindsTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	struct FCase
	{
		const TCHAR* What;
		// An empty list lets every bone through; otherwise only the listed bones are pushed, less
		// those in Ignore.
		TArray<FName> Apply;
		TArray<FName> Ignore;
		bool bPushes02;
		bool bPushes03;
	};
	// FName comparison ignores case, so HAIR_02 matches hair_02. In the last case both bones are
	// listed for applying, hair_03 is taken out again and hair_02 is left.
	const FCase Cases[] = {
		{TEXT("no filter"), {}, {}, true, true},
		{TEXT("only the listed bone"), {TEXT("hair_03")}, {}, false, true},
		{TEXT("names compared without case"), {TEXT("HAIR_02")}, {}, true, false},
		{TEXT("an ignored bone"), {}, {TEXT("hair_02")}, false, true},
		{TEXT("ignoring wins over applying"), {TEXT("hair_02"), TEXT("hair_03")}, {TEXT("hair_03")}, true, false},
	};
	for (const FCase& Case : Cases)
	{
		// One force of each kind that moves positions, and gravity in the velocity, under the same filters.
		FBounzelPhysics_ExternalForce_Basic Basic =
			MakeBasic(FVector(0.0, 100.0, 0.0), EExternalForceSpace::ComponentSpace);
		FBounzelPhysics_ExternalForce_Gravity Gravity = MakeGravity(100.0f);
		FBounzelPhysics_ExternalForce_Wind Wind;
		// Filters go in through the shared base and before AddProbed, because
		// FInstancedStruct::Make takes a copy: names added to the locals afterwards would not
		// reach the node.
		for (FBounzelPhysics_ExternalForce* Force : TArray<FBounzelPhysics_ExternalForce*>{&Basic, &Gravity, &Wind})
		{
			for (const FName Name : Case.Apply)
			{
				Force->ApplyBoneFilter.Add(FBoneReference(Name));
			}
			for (const FName Name : Case.Ignore)
			{
				Force->IgnoreBoneFilter.Add(FBoneReference(Name));
			}
		}
		FBounzelPhysicsTestWorld TestWorld;
		UWindDirectionalSourceComponent* Source = TestWorld.World->SpawnActor<AWindDirectionalSource>()->GetComponent();
		Source->SetStrength(1.0f);
		Source->SetSpeed(3.0f);
		FAnimNode_BounzelPhysics Node = MakeHair();
		// The order fixes the slots read below: basic 0, gravity 1, wind 2.
		AddProbed(Node, FInstancedStruct::Make(Basic));
		AddProbed(Node, FInstancedStruct::Make(Gravity));
		AddProbed(Node, FInstancedStruct::Make(Wind));
		TestWorld.StartNode(Node);
		TestWorld.Runner->Tick(FrameTime);
		const bool bExpected[] = {Case.bPushes02, Case.bPushes03};
		for (int32 BoneIndex = 0; BoneIndex < 2; ++BoneIndex)
		{
			const FName Bone = SimulatedBones[BoneIndex];
			const FString What = FString::Printf(TEXT("%s, %s"), Case.What, *Bone.ToString());
			TestEqual(What + TEXT(": basic"), !LastPush(Node, 0, Bone, EPush::Location).IsZero(), bExpected[BoneIndex]);
			TestEqual(What + TEXT(": gravity"), !LastPush(Node, 1, Bone, EPush::Velocity).IsZero(),
				bExpected[BoneIndex]);
			TestEqual(What + TEXT(": wind"), !LastPush(Node, 2, Bone, EPush::Location).IsZero(), bExpected[BoneIndex]);
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesCharacterGravityTest,
	"BounzelPhysics.Forces.GravityOfTheOwningCharacter", BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesCharacterGravityTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceKindsTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	FBounzelPhysicsTestWorld TestWorld;
	// The node runs on this character's mesh component, so the character is the owner whose
	// movement settings gravity takes up. Direction and scale are set before Initialize, when the
	// node learns of the character.
	ACharacter* Character = TestWorld.World->SpawnActor<ACharacter>();
	Character->GetMesh()->SetSkeletalMesh(FBounzelPhysicsTestWorld::MakeMesh());
	Character->GetCharacterMovement()->SetGravityDirection(FVector(1.0, 0.0, 0.0));
	Character->GetCharacterMovement()->GravityScale = 2.0f;

	FBounzelPhysics_ExternalForce_Gravity FromCharacter = MakeGravity(100.0f);
	FromCharacter.bUseCharacterGravityDirection = true;
	FromCharacter.bUseCharacterGravityScale = true;
	// Differs in the scale flag alone, so the two results separate direction from scale: 100 * 2 =
	// 200 along +X against 100 along +X.
	FBounzelPhysics_ExternalForce_Gravity DirectionOnly = FromCharacter;
	DirectionOnly.bUseCharacterGravityScale = false;
	FAnimNode_BounzelPhysics Node = MakeHair();
	AddProbed(Node, FInstancedStruct::Make(FromCharacter));
	AddProbed(Node, FInstancedStruct::Make(DirectionOnly));
	TestWorld.Runner->AddNode(Character->GetMesh(), Node);
	TestWorld.Runner->Initialize();
	// Added after the node was initialised: it never learns of the character.
	AddProbed(Node, FInstancedStruct::Make(FromCharacter));
	// The late force's probe is there before the first frame, so its samples pair by index with
	// those of the probe in front of it.
	TestWorld.Runner->RunFrames(2, FrameTime);

	const FName Tip = TEXT("hair_03");
	TestPush(*this, TEXT("the character's direction and gravity scale"), LastPush(Node, 0, Tip, EPush::Velocity),
		FVector(200.0, 0.0, 0.0) * FrameTime);
	TestPush(*this, TEXT("the character's direction alone"), LastPush(Node, 1, Tip, EPush::Velocity),
		FVector(100.0, 0.0, 0.0) * FrameTime);
	// Both character flags are set on this force as well, yet neither the +X direction nor the
	// scale of 2 takes effect: world down and plain 100 remain.
	TestPush(*this, TEXT("added later: straight down"), LastPush(Node, 2, Tip, EPush::Velocity),
		FVector(0.0, 0.0, -100.0) * FrameTime);
	return true;
}

#endif
