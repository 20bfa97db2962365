/*
 * Checks that the editor module registers the edit mode under the ID that the graph node returns,
 * and that the registration leaves and returns with the module. The test finds the mode's factory
 * in the registry, compares its display data, makes two modes from it, and then unloads and
 * reloads the module. The factory pointer points into the registry's map, so its uses come before
 * the unload. A fixture scene at the end enters the mode through the reloaded module.
 */
#include "AnimGraphNode_BounzelPhysics.h"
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
		// The failed check has already recorded an error, which fails the test whatever is
		// returned here.
		return true;
	}
	const FEditorModeInfo Info = (*Factory)->GetModeInfo();
	TestEqual(TEXT("id"), Info.ID, ModeId);
	TestEqual(TEXT("name"), Info.Name.ToString(), FString(TEXT("Bounzel Physics")));
	// Get returns the fallback "none" when the text carries no namespace, so a name that cannot be
	// localized fails here.
	TestEqual(TEXT("name's namespace"), FTextInspector::GetNamespace(Info.Name).Get(TEXT("none")),
		FString(TEXT("FBounzelPhysicsModuleEd")));
	TestEqual(TEXT("name's key"), FTextInspector::GetKey(Info.Name).Get(TEXT("none")),
		FString(TEXT("FBounzelPhysicsEditMode")));
	TestFalse(TEXT("no icon"), Info.IconBrush.IsSet());
	TestFalse(TEXT("not in the mode toolbar"), Info.IsVisible());
	TestEqual(TEXT("priority"), Info.PriorityOrder, MAX_int32);

	// Each activation gets a mode of its own.
	const TSharedRef<FEdMode> First = (*Factory)->CreateMode();
	const TSharedRef<FEdMode> Second = (*Factory)->CreateMode();
	TestTrue(TEXT("distinct modes"), &First.Get() != &Second.Get());
	TestEqual(TEXT("of the bone-physics mode"), First->GetReferencerName(), FString(TEXT("FBounzelPhysicsEditMode")));

	// The editor's module manager unloads and loads the module again: the mode goes with it and comes back.
	FModuleManager& Modules = FModuleManager::Get();
	// From here on Factory may dangle, so later checks look the ID up in the registry again.
	if (!TestTrue(TEXT("unloaded"), Modules.UnloadModule(TEXT("BounzelPhysicsEd"))))
	{
		return true;
	}
	TestFalse(TEXT("gone with the module"), FEditorModeRegistry::Get().GetFactoryMap().Contains(ModeId));
	TestNotNull(TEXT("loaded again"), Modules.LoadModule(TEXT("BounzelPhysicsEd")));
	TestTrue(TEXT("back with the module"), FEditorModeRegistry::Get().GetFactoryMap().Contains(ModeId));
	BounzelPhysicsEd::EditModeTest::FEditModeFixture Scene;
	TestTrue(TEXT("a selected node enters the mode again"), Scene.Start());
	return true;
}

#endif
