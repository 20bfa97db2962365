// Skeletal meshes, their skeletons, sockets and physics assets through a package.
#include "Animation/Skeleton.h"
#include "AssetTestHelpers.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/UObjectGlobals.h"

// A skeletal mesh, its skeleton and its physics asset are put in one package, saved, unloaded and
// loaded again by path. The loaded objects are then compared with the literal values used to build
// them. Bone indices follow the order of the AddBone calls, and the checks on parents and LOD
// bones rely on that.
class SkeletalMeshAssetTest : public FAssetTestBase
{
};

TEST_F(SkeletalMeshAssetTest, BonesSocketsAndBodiesRoundTrip)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Characters/SK_Chain"));
	UPhysicsAsset* Physics = NewObject<UPhysicsAsset>(Package, TEXT("PA_Chain"), RF_Public | RF_Standalone);
	USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(Physics);
	Body->BoneName = TEXT("spine");
	FKSphylElem Capsule(3.f, 10.f);
	// The pitch of 90 degrees lays the capsule's long axis along X. Being far from the default, it
	// would show if the rotation were lost.
	Capsule.Rotation = FRotator(90.0, 0.0, 0.0);
	Body->AggGeom.SphylElems.Add(Capsule);
	// Three different side lengths, so that swapped axes would not go unnoticed.
	Body->AggGeom.BoxElems.Add(FKBoxElem(2.f, 4.f, 6.f));
	Physics->SkeletalBodySetups.Add(Body);

	USkeletalMesh* Mesh =
		FTestSkeletalMeshBuilder()
			.AddBone(TEXT("root"), NAME_None, FTransform::Identity)
			.AddBone(TEXT("spine"), TEXT("root"), FTransform(FRotator(0.0, 30.0, 0.0), FVector(0.0, 0.0, 12.5)))
			.AddBone(TEXT("tail"), TEXT("root"), FTransform(FVector(-4.0, 0.0, 1.0)))
			.AddSocket(TEXT("grip"), TEXT("spine"), FTransform(FVector(1.0, 2.0, 3.0)))
			.RemoveBonesAtLOD(1, {TEXT("tail")})
			.SetPhysicsAsset(Physics)
			.Build();
	// Renaming with a new outer moves the mesh into the package, so that it is saved there under
	// the object name the load path below asks for. The skeleton needs the same move.
	ASSERT_TRUE(Mesh->Rename(TEXT("SK_Chain"), Package));
	ASSERT_TRUE(Mesh->GetSkeleton()->Rename(TEXT("SKEL_Chain"), Package));
	// The physics asset got these flags when it was created. RF_Public lets other packages refer
	// to an object, and RF_Standalone keeps it even when nothing refers to it.
	Mesh->SetFlags(RF_Public | RF_Standalone);
	Mesh->GetSkeleton()->SetFlags(RF_Public | RF_Standalone);
	ASSERT_TRUE(Save(Package));
	// Without the unload, LoadObject could find the mesh still in memory and the file would go
	// unread. Nothing below uses the old pointers.
	Unload(Package);

	USkeletalMesh* Loaded = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Characters/SK_Chain.SK_Chain"));
	ASSERT_NE(Loaded, nullptr);
	const FReferenceSkeleton& Bones = Loaded->GetRefSkeleton();
	ASSERT_EQ(Bones.GetNum(), 3);
	EXPECT_EQ(Bones.GetBoneName(1), FName(TEXT("spine")));
	// Bone 2 is the tail, whose parent is the root at index 0, not the bone listed before it.
	EXPECT_EQ(Bones.GetParentIndex(2), 0);
	EXPECT_TRUE(Bones.GetRefBonePose()[1].Equals(FTransform(FRotator(0.0, 30.0, 0.0), FVector(0.0, 0.0, 12.5)), 1e-9));
	// FName comparison ignores case, so TAIL finds tail.
	EXPECT_EQ(Bones.FindBoneIndex(TEXT("TAIL")), 2);

	ASSERT_NE(Loaded->GetSkeleton(), nullptr);
	EXPECT_EQ(Loaded->GetSkeleton()->GetReferenceSkeleton().GetNum(), 3);
	const USkeletalMeshSocket* Socket = Loaded->FindSocket(TEXT("grip"));
	ASSERT_NE(Socket, nullptr);
	EXPECT_EQ(Socket->BoneName, FName(TEXT("spine")));
	EXPECT_EQ(Socket->RelativeLocation, FVector(1.0, 2.0, 3.0));
	TArray<FBoneIndexType> Level1;
	Loaded->GetRequiredBonesForLOD(1, Level1);
	// The tail, index 2, was removed at LOD 1, which leaves the root and the spine.
	EXPECT_EQ(Level1, (TArray<FBoneIndexType>{0, 1}));

	const UPhysicsAsset* LoadedPhysics = Loaded->GetPhysicsAsset();
	ASSERT_NE(LoadedPhysics, nullptr);
	ASSERT_EQ(LoadedPhysics->FindBodyIndex(TEXT("spine")), 0);
	const FKAggregateGeom& Shapes = LoadedPhysics->SkeletalBodySetups[0]->AggGeom;
	ASSERT_EQ(Shapes.SphylElems.Num(), 1);
	EXPECT_EQ(Shapes.SphylElems[0].Radius, 3.f);
	EXPECT_EQ(Shapes.SphylElems[0].Length, 10.f);
	EXPECT_EQ(Shapes.SphylElems[0].Rotation, FRotator(90.0, 0.0, 0.0));
	ASSERT_EQ(Shapes.BoxElems.Num(), 1);
	EXPECT_EQ(Shapes.BoxElems[0].Z, 6.f);
	EXPECT_EQ(Shapes.BoxElems[0].GetShapeType(), EAggCollisionShape::Box);
}
