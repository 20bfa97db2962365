// Sweeps against the physics bodies of a skeletal mesh component: one body per bone of its physics asset.
#include "Animation/SkeletalMeshActor.h"
#include "Testing/StandInSkeletalMeshComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// Sphere sweeps run against a component whose physics asset has two bodies, and the hits must name
// the right bone. SetUp builds the asset, spawns the actor at x = 100 and gives its component a
// two-bone mesh, which puts the arm at x = 110. The tests then sweep downwards, move the arm bone
// or take the asset away, and sweep again. TearDown destroys the world before collecting garbage.
class SkeletalBodyQueryTest : public testing::Test
{
protected:
	void SetUp() override
	{
		World = UWorld::CreateWorld(EWorldType::Game, false);
		PhysicsAsset = NewObject<UPhysicsAsset>(GetTransientPackage());
		// A sphere of radius 2 on the arm, 5 above it, and a box on the root.
		USkeletalBodySetup* Arm = NewObject<USkeletalBodySetup>(PhysicsAsset);
		Arm->BoneName = TEXT("arm");
		Arm->AggGeom.SphereElems.Emplace_GetRef(2.0f).Center = FVector(0.0, 0.0, 5.0);
		// The arm's body comes first here, while the builder below adds the root bone first. Body
		// and bone indices therefore differ, and a lookup that mixed them up would report the
		// wrong name.
		PhysicsAsset->SkeletalBodySetups.Add(Arm);
		USkeletalBodySetup* Root = NewObject<USkeletalBodySetup>(PhysicsAsset);
		Root->BoneName = TEXT("root");
		// These are full side lengths, so the box reaches 1 from its centre and its top is at z =
		// 1.
		Root->AggGeom.BoxElems.Emplace(2.0f, 2.0f, 2.0f);
		PhysicsAsset->SkeletalBodySetups.Add(Root);

		ASkeletalMeshActor* Actor =
			World->SpawnActor<ASkeletalMeshActor>(FVector(100.0, 0.0, 0.0), FRotator::ZeroRotator);
		Component = Actor->GetSkeletalMeshComponent();
		Component->SetSkeletalMesh(FTestSkeletalMeshBuilder()
				.AddBone(TEXT("root"), NAME_None, FTransform::Identity)
				.AddBone(TEXT("arm"), TEXT("root"), FTransform(FVector(10.0, 0.0, 0.0)))
				.SetPhysicsAsset(PhysicsAsset)
				.Build());
	}

	void TearDown() override
	{
		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}

	// A sphere of radius 1 swept down through z = 20 .. -20 at (X, 0).
	bool SweepDown(TArray<FHitResult>& OutHits, double X) const
	{
		return World->SweepMultiByChannel(OutHits, FVector(X, 0.0, 20.0), FVector(X, 0.0, -20.0), FQuat::Identity,
			ECC_WorldDynamic, FCollisionShape::MakeSphere(1.f));
	}

	// These plain pointers do not keep their objects alive through a garbage collection, so use
	// them before TearDown collects.
	UWorld* World = nullptr;
	UPhysicsAsset* PhysicsAsset = nullptr;
	USkeletalMeshComponent* Component = nullptr;
};

TEST_F(SkeletalBodyQueryTest, ASweepHitsTheBodyOfABoneWithItsName)
{
	TArray<FHitResult> Hits;
	ASSERT_TRUE(SweepDown(Hits, 110.0));
	// The root's box ends at x = 101 and the swept sphere starts at x = 109, so the arm is the one
	// body in the way.
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].BoneName, FName(TEXT("arm")));
	EXPECT_EQ(Hits[0].GetComponent(), Component);
	// The sphere's top is at z = 7; the swept sphere stops 1 above it.
	EXPECT_NEAR(Hits[0].Location.Z, 8.0, 1e-6);

	ASSERT_TRUE(SweepDown(Hits, 100.0));
	EXPECT_EQ(Hits[0].BoneName, FName(TEXT("root")));
	EXPECT_NEAR(Hits[0].Location.Z, 2.0, 1e-6);
}

TEST_F(SkeletalBodyQueryTest, BodiesFollowTheirBonesAndNeedAPhysicsAsset)
{
	// Index 1 is the arm, the second bone added. Its new offset from the root puts it at (100, 30,
	// 0) in the world.
	Component->GetEditableBoneSpaceTransforms()[1] = FTransform(FVector(0.0, 30.0, 0.0));
	// Component-space transforms are derived from the bone-space ones, so they are recomputed
	// after the edit and before the sweeps.
	FStandInSkeletalMeshComponent::RefreshComponentSpaceFromBoneSpace(*Component);
	TArray<FHitResult> Hits;
	EXPECT_FALSE(SweepDown(Hits, 110.0)) << "the arm has moved away";
	World->SweepMultiByChannel(Hits, FVector(100.0, 30.0, 20.0), FVector(100.0, 30.0, -20.0), FQuat::Identity,
		ECC_WorldDynamic, FCollisionShape::MakeSphere(1.f));
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].BoneName, FName(TEXT("arm")));

	Component->GetSkeletalMeshAsset()->SetPhysicsAsset(nullptr);
	// The same sweep hit the root's box in the test above, so a miss here comes from the removed
	// asset.
	EXPECT_FALSE(SweepDown(Hits, 100.0)) << "without a physics asset the component has no bodies";
}
