// A new root bone set through the library takes effect when the chain is next rebuilt.
#include "BounzelPhysicsLibrary.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "Misc/AutomationTest.h"
#include "BounzelPhysicsTestWorld.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryResetTest,
	"BounzelPhysics.Library.NewRootBoneWaitsForResetDynamics",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsLibraryResetTest::RunTest(const FString& Parameters)
{
	FBounzelPhysicsTestWorld TestWorld;
	USkeletalMeshComponent* Component =
		TestWorld.SpawnAnimatedComponent(UBounzelPhysicsLibraryTestSingleAnimInstance::StaticClass());
	UBounzelPhysicsLibraryTestSingleAnimInstance* Instance =
		CastChecked<UBounzelPhysicsLibraryTestSingleAnimInstance>(Component->GetAnimInstance());
	// A reference, not a copy: the runner ticks this very node and the handle below reaches it
	// through the instance, so the checks see what both have done to it.
	FAnimNode_BounzelPhysics& Node = Instance->Node;
	Node.RootBone = FBoneReference(TEXT("hair_01"));
	TestWorld.Runner->AddNode(Component, Node);
	TestWorld.Runner->Initialize();
	// The first tick builds the chain from hair_01; without it there would be no old chain for the
	// later checks to find.
	TestWorld.Runner->Tick(1.0f / 60.0f);
	TestTrue(TEXT("the hair is simulated"), FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_02")) != nullptr);

	EAnimNodeReferenceConversionResult Result;
	// Index 0 picks the instance's only node, the one the runner ticks.
	const FBounzelPhysicsReference Handle =
		UBounzelPhysicsLibrary::ConvertToBounzelPhysics(FAnimNodeReference(Instance, 0), Result);
	// Changes the root's name alone; the tick that follows must go on with the records already
	// built.
	UBounzelPhysicsLibrary::SetRootBoneName(Handle, TEXT("skirt_01"));
	TestWorld.Runner->Tick(1.0f / 60.0f);
	TestTrue(TEXT("the chain stays until it is rebuilt"),
		FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_02")) != nullptr
			&& !FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("skirt_02")));

	UBounzelPhysicsLibrary::ResetDynamics(Handle);
	TestWorld.Runner->Tick(1.0f / 60.0f);
	// Both halves matter: the skirt has to appear and the hair has to go, or the new chain was
	// merely added to the old one.
	TestTrue(TEXT("after the reset the chain grows from the new root"),
		FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("skirt_02")) != nullptr
			&& !FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_02")));
	return true;
}

#endif
