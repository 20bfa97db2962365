#include "AnimGraphNode_BounzelPhysics.h"
#include "BounzelPhysicsEdModule.h"
#include "EdMode.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "EditorModeRegistry.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeRegistrationTest, "BounzelPhysicsEd.EditMode.Registration",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeRegistrationTest::RunTest(const FString& Parameters)
{
	const FEditorModeID ModeId(TEXT("AnimGraph.SkeletalControl.BounzelPhysics"));
	const UAnimGraphNode_BounzelPhysics* const GraphNode =
		NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage());
	TestEqual(TEXT("the node names the mode"), GraphNode->GetEditorMode(), ModeId);

	const TSharedRef<IEditorModeFactory>* Factory = FEditorModeRegistry::Get().GetFactoryMap().Find(ModeId);
	if (!TestNotNull(TEXT("registered while the module is loaded"), Factory))
	{
		return true;
	}
	const FEditorModeInfo Info = (*Factory)->GetModeInfo();
	TestEqual(TEXT("id"), Info.ID, ModeId);
	TestEqual(TEXT("name"), Info.Name.ToString(), FString(TEXT("Bounzel Physics")));
	TestFalse(TEXT("no icon"), Info.IconBrush.IsSet());
	TestFalse(TEXT("not in the mode toolbar"), Info.IsVisible());
	TestEqual(TEXT("priority"), Info.PriorityOrder, MAX_int32);

	// Each activation gets a mode of its own.
	const TSharedRef<FEdMode> First = (*Factory)->CreateMode();
	const TSharedRef<FEdMode> Second = (*Factory)->CreateMode();
	TestTrue(TEXT("distinct modes"), &First.Get() != &Second.Get());
	TestEqual(TEXT("of the bone-physics mode"), First->GetReferencerName(), FString(TEXT("FBounzelPhysicsEditMode")));

	FBounzelPhysicsEdModule* const Module =
		FModuleManager::GetModulePtr<FBounzelPhysicsEdModule>(TEXT("BounzelPhysicsEd"));
	if (!TestNotNull(TEXT("module"), Module))
	{
		return true;
	}
	Module->ShutdownModule();
	TestFalse(TEXT("gone after shut-down"), FEditorModeRegistry::Get().GetFactoryMap().Contains(ModeId));
	Module->StartupModule();
	TestTrue(TEXT("back after start-up"), FEditorModeRegistry::Get().GetFactoryMap().Contains(ModeId));
	return true;
}

#endif
