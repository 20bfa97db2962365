#include "MerrowTestScene.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Components/SkeletalMeshComponent.h"
#include "MerrowSampler.h"
#include "Misc/AutomationTest.h"

using namespace Merrow::Tests;

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMerrowDecalGeometryTest, "Merrow.Sampler.DecalGeometry",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

// A decal is stored in the reference pose of its bone: the texels decode to the bone-relative point and rotation carried
// through the reference pose, and rebuilding the decal from them in any later pose puts it on the same spot of the bone.
bool FMerrowDecalGeometryTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		bool bPosed;
		FTransform ComponentToWorld;
		FName Name;
		// The bone whose frame the decal is kept in (a socket's bone); None for the component itself.
		FName FrameBone;
		float ExpectedBoneId;
	};
	const FTransform Placed(FRotator(10.0, -70.0, 25.0), FVector(300.0, -120.0, 40.0), FVector(1.5, 2.0, 0.5));
	const FCase Cases[] = {
		{TEXT("hand in the reference pose"), false, FTransform::Identity, HandBone, HandBone, 2.f},
		{TEXT("hand, posed mesh under a placed and scaled component"), true, Placed, HandBone, HandBone, 2.f},
		{TEXT("spine, posed mesh under a placed and scaled component"), true, Placed, SpineBone, SpineBone, 1.f},
		{TEXT("grip socket, posed mesh under a placed and scaled component"), true, Placed, GripSocket, HandBone, -1.f},
		{TEXT("no bone, under a placed and scaled component"), true, Placed, NAME_None, NAME_None, -1.f},
	};
	const FVector LocalPoint(4.0, -3.0, 6.0);
	const FQuat LocalRotation = FRotator(15.0, -40.0, 70.0).Quaternion();

	for (const FCase& Case : Cases)
	{
		FMerrowTestScene Scene;
		Scene.Sampler->AdditionalData = DecalBoneID;
		Scene.MeshComponent->SetWorldTransform(Case.ComponentToWorld);
		if (Case.bPosed)
		{
			Scene.PoseMesh(FRotator(20.0, 40.0, -15.0), FRotator(-35.0, 10.0, 60.0));
		}
		auto FrameWorld = [&Scene, &Case]()
		{
			return Case.FrameBone.IsNone() ? Scene.MeshComponent->GetComponentTransform()
										   : Scene.CurrentBoneWorld(Case.FrameBone);
		};
		const FTransform BoneWorld = FrameWorld();
		const FTransform RefPose =
			Case.FrameBone.IsNone() ? FTransform::Identity : Scene.RefPoseComponentSpace(Case.FrameBone);

		const int32 Slot = Scene.Sampler->SpawnDecal(BoneWorld.TransformPosition(LocalPoint),
			BoneWorld.GetRotation() * LocalRotation, Case.Name, 12.5f, 3);
		TestEqual(FString::Printf(TEXT("%s: slot"), Case.What), Slot, 0);
		const FDecodedDecal Decal = DecodeSlot(Scene.Sampler->GetDataTarget(), Slot);

		const FQuat ExpectedRotation = RefPose.GetRotation() * LocalRotation;
		TestHalfNear(*this, FString::Printf(TEXT("%s: location"), Case.What), Decal.Location,
			RefPose.TransformPosition(LocalPoint));
		TestHalfNear(*this, FString::Printf(TEXT("%s: basis X"), Case.What), Decal.BasisX, ExpectedRotation.GetAxisX());
		TestHalfNear(*this, FString::Printf(TEXT("%s: basis Y"), Case.What), Decal.BasisY, ExpectedRotation.GetAxisY());
		TestHalfNear(*this, FString::Printf(TEXT("%s: basis Z"), Case.What), Decal.BasisZ, ExpectedRotation.GetAxisZ());
		TestEqual(FString::Printf(TEXT("%s: info"), Case.What), Decal.Info, FVector(12.5, 3.0, Case.ExpectedBoneId));
		for (int32 Texel = 0; Texel < 5; ++Texel)
		{
			TestEqual(FString::Printf(TEXT("%s: alpha of texel %d"), Case.What, Texel), Decal.Alpha[Texel], 1.f);
		}

		// Nothing is recomputed when the mesh moves: the stored decal, rebuilt through the new pose, sits on the same
		// bone-relative point.
		Scene.PoseMesh(FRotator(-50.0, 5.0, 30.0), FRotator(25.0, -60.0, 0.0));
		const FTransform MovedBone = FrameWorld();
		TestEqual(FString::Printf(TEXT("%s: texels after the pose changed"), Case.What),
			DecodeSlot(Scene.Sampler->GetDataTarget(), Slot).Location, Decal.Location);
		TestHalfNear(*this, FString::Printf(TEXT("%s: decal rebuilt in a new pose"), Case.What),
			MovedBone.TransformPosition(RefPose.InverseTransformPosition(Decal.Location)),
			MovedBone.TransformPosition(LocalPoint), 0.2);
	}
	return true;
}

#endif
