// The single notify's forces take part in one simulation step and are gone after it.
#include "AnimNotifies/AnimNotify_BounzelPhysicsAddExternalForce.h"
#include "Misc/AutomationTest.h"
#include "BounzelPhysicsTestWorld.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"

#if WITH_DEV_AUTOMATION_TESTS

// Runs the node in a test world, lets the notify add a force between two ticks, and counts the
// node's forces before and after the second tick.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNotifyOneShotTest,
	"BounzelPhysics.Notifies.SingleNotifyForcesLastOneStep",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsNotifyOneShotTest::RunTest(const FString& Parameters)
{
	FBounzelPhysicsTestWorld TestWorld;
	USkeletalMeshComponent* Component =
		TestWorld.SpawnAnimatedComponent(UBounzelPhysicsLibraryTestSingleAnimInstance::StaticClass());
	FAnimNode_BounzelPhysics& Node =
		CastChecked<UBounzelPhysicsLibraryTestSingleAnimInstance>(Component->GetAnimInstance())->Node;
	Node.RootBone = FBoneReference(TEXT("hair_01"));
	// The node's own force has no owner, which tells it apart from the notify's force at the end.
	Node.ExternalForces.Add(FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce()));
	TestWorld.Runner->AddNode(Component, Node);
	TestWorld.Runner->Initialize();
	// The node has already simulated one step when the notify fires, as it would in the middle of
	// an animation.
	TestWorld.Runner->Tick(1.0f / 60.0f);

	UAnimNotify_BounzelPhysicsAddExternalForce* Notify = NewObject<UAnimNotify_BounzelPhysicsAddExternalForce>();
	Notify->AdditionalExternalForces = {FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce())};
	Notify->Notify(Component, nullptr, FAnimNotifyEventReference());
	// One force of the node's own plus one from the notify gives 2.
	TestEqual(TEXT("the notify's force joins the node"), Node.ExternalForces.Num(), 2);
	TestWorld.Runner->Tick(1.0f / 60.0f);
	// The count alone would not show which force was removed. The null owner proves that the
	// remaining one is the node's.
	TestTrue(TEXT("after one step only the node's own force is left"),
		Node.ExternalForces.Num() == 1
			&& Node.ExternalForces[0].Get<FBounzelPhysics_ExternalForce>().ExternalOwner == nullptr);
	return true;
}

#endif
