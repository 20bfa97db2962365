#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsLog.h"
#include "BounzelPhysicsRecordedRun.h"
#include "Components/SkeletalMeshComponent.h"
#include "BounzelPhysicsTestWorld.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::RecordedRunTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// FNV-1a over the bytes of every value folded in: any difference in any bit shows.
	struct FBitHash
	{
		uint64 Value = 0xcbf29ce484222325ull;

		void Add(const void* Data, SIZE_T Size)
		{
			const uint8* Bytes = static_cast<const uint8*>(Data);
			for (SIZE_T Index = 0; Index < Size; ++Index)
			{
				Value = (Value ^ Bytes[Index]) * 0x100000001b3ull;
			}
		}
		void Add(const FVector& Vector) { Add(&Vector, sizeof(Vector)); }
		void Add(const FQuat& Quat) { Add(&Quat, sizeof(Quat)); }
	};

	// The two chains with everything that shapes their motion: dummies at the tips and between bones, curves along the
	// chain, an angle limit, sphere, capsule and plane limits, and a constraint with bridge dummies between them.
	void SetUpNode(FAnimNode_BounzelPhysics& Node)
	{
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.AdditionalRootBones.AddDefaulted_GetRef().RootBone.BoneName = TEXT("skirt_01");
		Node.SimulationBaseBone.BoneName = TEXT("root");
		Node.DummyBoneLength = 5.0f;
		Node.BoneSubdivisionCount = 1;
		Node.BoneConstraintSubdivisionCount = 1;
		Node.Gravity = FVector(0.0, 0.0, -980.0);
		Node.PhysicsSettings.LimitAngle = 50.0f;
		Node.PhysicsSettings.Stiffness = 0.1f;
		Node.DampingCurveData.GetRichCurve()->AddKey(0.0f, 1.0f);
		Node.DampingCurveData.GetRichCurve()->AddKey(1.0f, 0.4f);
		Node.StiffnessCurveData.GetRichCurve()->AddKey(0.0f, 1.5f);
		Node.StiffnessCurveData.GetRichCurve()->AddKey(0.5f, 0.8f);
		Node.StiffnessCurveData.GetRichCurve()->AddKey(1.0f, 0.2f);
		Node.RadiusCurveData.GetRichCurve()->AddKey(0.0f, 1.0f);
		Node.RadiusCurveData.GetRichCurve()->AddKey(1.0f, 1.6f);
		Node.WorldDampingRotationCurveData.GetRichCurve()->SetDefaultValue(0.5f);

		FSphericalLimit& Sphere = Node.SphericalLimits.AddDefaulted_GetRef();
		Sphere.DrivingBone.BoneName = TEXT("root");
		Sphere.OffsetLocation = FVector(22.0, 0.0, -9.0);
		Sphere.Radius = 4.0f;
		FCapsuleLimit& Capsule = Node.CapsuleLimits.AddDefaulted_GetRef();
		Capsule.DrivingBone.BoneName = TEXT("root");
		Capsule.OffsetLocation = FVector(0.0, 16.0, -8.0);
		Capsule.OffsetRotation = FRotator(0.0, 0.0, 90.0);
		Capsule.Radius = 3.0f;
		FPlanarLimit& Floor = Node.PlanarLimits.AddDefaulted_GetRef();
		Floor.DrivingBone.BoneName = TEXT("root");
		Floor.OffsetLocation = FVector(0.0, 0.0, -24.0);

		FModifyBoneConstraint& Constraint = Node.BoneConstraints.AddDefaulted_GetRef();
		Constraint.Bone1.BoneName = TEXT("hair_03");
		Constraint.Bone2.BoneName = TEXT("skirt_02");
	}

	// Frame (counted from 1): the hash of the chain's state and of the component-space output pose.
	FString RecordFrame(int32 Frame, const FAnimNode_BounzelPhysics& Node, FBounzelPhysicsTestWorld& TestWorld,
		int32 Index)
	{
		FBitHash Hash;
		for (const FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
		{
			Hash.Add(Bone.Location);
			Hash.Add(Bone.PrevLocation);
			Hash.Add(Bone.PrevRotation);
		}
		FCSPose<FCompactPose>& Pose = TestWorld.Runner->GetEvaluatedPose(Index);
		for (int32 Bone = 0; Bone < Pose.GetPose().GetNumBones(); ++Bone)
		{
			const FTransform& Transform = Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(Bone));
			Hash.Add(Transform.GetTranslation());
			Hash.Add(Transform.GetRotation());
		}
		return FString::Printf(TEXT("%03d %016llx"), Frame, Hash.Value);
	}
}

// The node's results are pinned bit for bit: a run of a few hundred frames through every simulation space, with fixed
// substeps at uneven frame times, a moving and turning component, a swinging pose and edits of a setting and a curve
// on the way, hashed frame by frame and compared with the recording of the same run.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsRecordedRunTest, "BounzelPhysics.Node.RecordedRunBitForBit",
	BounzelPhysics::RecordedRunTest::Flags)

bool FBounzelPhysicsRecordedRunTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::RecordedRunTest;
	constexpr int32 Frames = 300;
	const float FrameTimes[] = {1.0f / 45.0f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 100.0f, 1.0f / 144.0f};

	FScopedBounzelSubstepping Substepping(true, 4);
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	SetUpNode(Node);
	const int32 Index = TestWorld.StartNode(Node);
	USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);

	TArray<FString> Recorded;
	for (int32 Frame = 1; Frame <= Frames; ++Frame)
	{
		if (Frame == 100)
		{
			Node.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace;
		}
		else if (Frame == 150)
		{
			Node.PhysicsSettings.Stiffness = 0.02f;
		}
		else if (Frame == 200)
		{
			Node.SimulationSpace = EBounzelPhysicsSimulationSpace::BaseBoneSpace;
		}
		else if (Frame == 250)
		{
			Node.DampingCurveData.GetRichCurve()->AddKey(0.5f, 2.0f);
		}
		const double Phase = 0.05 * Frame;
		TestWorld.Runner->SetInputBoneTransform(Index, TEXT("root"),
			FTransform(FQuat(FVector::UpVector, 0.3 * FMath::Sin(Phase * 0.7))));
		TestWorld.Runner->SetInputBoneTransform(Index, TEXT("hair_01"),
			FTransform(FQuat(FVector::UpVector, 0.4 * FMath::Sin(Phase)), FVector(10.0, 0.0, 0.0)));
		TestWorld.Runner->SetInputBoneTransform(Index, TEXT("skirt_01"),
			FTransform(FQuat(FVector::ForwardVector, 0.3 * FMath::Cos(Phase)), FVector(0.0, 10.0, 0.0)));
		Component->SetWorldTransform(FTransform(FQuat(FVector::UpVector, 0.8 * FMath::Sin(Phase * 0.5)),
			FVector(60.0 * FMath::Sin(Phase), 40.0 * FMath::Cos(Phase), 5.0 * Phase)));
		TestWorld.Runner->Tick(FrameTimes[Frame % UE_ARRAY_COUNT(FrameTimes)]);
		Recorded.Add(RecordFrame(Frame, Node, TestWorld, Index));
	}

	const int32 Expected = UE_ARRAY_COUNT(BounzelPhysics::RecordedRun::Frames);
	int32 FirstDifference = INDEX_NONE;
	for (int32 Frame = 0; Frame < Frames && FirstDifference == INDEX_NONE; ++Frame)
	{
		if (Frame >= Expected || Recorded[Frame] != BounzelPhysics::RecordedRun::Frames[Frame])
		{
			FirstDifference = Frame;
		}
	}
	if (FirstDifference != INDEX_NONE)
	{
		AddError(FString::Printf(TEXT("The run leaves the recording at frame %d: %s, recorded %s"), FirstDifference + 1,
			*Recorded[FirstDifference],
			FirstDifference < Expected ? BounzelPhysics::RecordedRun::Frames[FirstDifference] : TEXT("nothing")));
		// The run as it is now, in the recording's form, for a deliberate change of results.
		for (const FString& Line : Recorded)
		{
			UE_LOG(LogBounzelPhysics, Display, TEXT("\tTEXT(\"%s\"),"), *Line);
		}
	}
	TestEqual(TEXT("frames recorded"), Expected, Frames);
	return true;
}

#endif
