#include "AnimNode_BounzelPhysics.h"
#include "ExternalForces/BounzelPhysics_CustomExternalForce.h"
#include "Misc/AutomationTest.h"
#include "BounzelPhysicsTestWorld.h"
#include "ExternalForces/BounzelPhysicsForceTestHelpers.h"
#include "UObject/Package.h"
#include "UObject/ScriptTypes.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::BlueprintForceTest
{
	// The node and the bone index in the parameter block of one of the force's events.
	FAnimNode_BounzelPhysics& NodeIn(FName Event, void* Parms)
	{
		const UFunction* Function = UBounzelPhysics_CustomExternalForce::StaticClass()->FindFunctionByName(Event);
		return *Function->FindPropertyByName(TEXT("Node"))->ContainerPtrToValuePtr<FAnimNode_BounzelPhysics>(Parms);
	}

	int32 BoneIndexIn(void* Parms)
	{
		const UFunction* Function =
			UBounzelPhysics_CustomExternalForce::StaticClass()->FindFunctionByName(TEXT("Apply"));
		return *Function->FindPropertyByName(TEXT("ModifyBoneIndex"))->ContainerPtrToValuePtr<int32>(Parms);
	}

	// An instance of a Blueprint class deriving from the counting native force, its events implemented by the given graphs.
	UBounzelPhysicsTestCustomForce* MakeBlueprintForce(FName Name, UFunction::FScriptFunction PreApply,
		UFunction::FScriptFunction Apply)
	{
		UClass* Class = UE::CoreUObject::CreateScriptClass(GetTransientPackage(), Name,
			UBounzelPhysicsTestCustomForce::StaticClass());
		UE::CoreUObject::FinishScriptClass(Class);
		UE::CoreUObject::SetScriptEventOverride(Class, TEXT("PreApply"), MoveTemp(PreApply));
		UE::CoreUObject::SetScriptEventOverride(Class, TEXT("Apply"), MoveTemp(Apply));
		return NewObject<UBounzelPhysicsTestCustomForce>(GetTransientPackage(), Class);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesBlueprintCopyTest,
	"BounzelPhysics.Forces.BlueprintCustomForceWorksOnACopy", BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesBlueprintCopyTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::BlueprintForceTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	// The graphs change a setting in PreApply and lift the bone in Apply; both reach the node only through the copy.
	UBounzelPhysicsTestCustomForce* Force = MakeBlueprintForce(TEXT("BP_BounzelLiftForce"),
		[](UObject*, void* Parms) { NodeIn(TEXT("PreApply"), Parms).WindScale = 7.0f; },
		[](UObject*, void* Parms) { NodeIn(TEXT("Apply"), Parms).ModifyBones[BoneIndexIn(Parms)].Location.Z += 1.0; });

	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = BounzelPhysics::ForceTest::MakeHair();
	Node.CustomExternalForces = {Force, nullptr};
	TestWorld.StartNode(Node);
	TestWorld.Runner->RunFrames(3, BounzelPhysics::ForceTest::FrameTime);

	TestEqual(TEXT("the setting changed by the graph"), Node.WindScale, 7.0f);
	TestTrue(TEXT("the bone lifted by the graph"),
		FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->Location.Z > 0.5);
	TestEqual(TEXT("the graphs ran instead of the native PreApply"), Force->PreApplyCount, 0);
	TestEqual(TEXT("and instead of the native Apply"), Force->ApplyCounts.Num(), 0);
	TestEqual(TEXT("the force list is the node's own"), Node.CustomExternalForces.Num(), 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesBlueprintResizeTest,
	"BounzelPhysics.Forces.BlueprintCustomForceCannotResizeTheChain", BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesBlueprintResizeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::BlueprintForceTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	// A graph that adds a bone and a force while the node is looping over both: the loops keep their arrays, the
	// resize is dropped with a warning, and the setting it also changed still arrives.
	UBounzelPhysicsTestCustomForce* Force = MakeBlueprintForce(TEXT("BP_BounzelResizingForce"),
		[](UObject*, void* Parms)
	{
		FAnimNode_BounzelPhysics& Node = NodeIn(TEXT("PreApply"), Parms);
		Node.CustomExternalForces.Add(nullptr);
		Node.WindScale = 3.0f;
	}, [](UObject*, void* Parms)
	{
		FAnimNode_BounzelPhysics& Node = NodeIn(TEXT("Apply"), Parms);
		Node.ModifyBones.AddDefaulted(64);
	});

	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = BounzelPhysics::ForceTest::MakeHair();
	Node.CustomExternalForces = {Force};
	FBounzelLogCapture Log(TEXT("LogBounzelPhysics"));
	TestWorld.StartNode(Node);
	const int32 ChainLength = Node.ModifyBones.Num();
	TestWorld.Runner->RunFrames(2, BounzelPhysics::ForceTest::FrameTime);

	TestEqual(TEXT("the chain keeps its bones"), Node.ModifyBones.Num(), ChainLength);
	TestEqual(TEXT("the force list keeps its entries"), Node.CustomExternalForces.Num(), 1);
	TestEqual(TEXT("the setting arrives"), Node.WindScale, 3.0f);
	TestTrue(TEXT("a warning for the dropped bones"),
		Log.CountContaining(TEXT("changed the number of ModifyBones")) > 0);
	TestTrue(TEXT("a warning for the dropped force"),
		Log.CountContaining(TEXT("changed the number of CustomExternalForces")) > 0);
	return true;
}

#endif
