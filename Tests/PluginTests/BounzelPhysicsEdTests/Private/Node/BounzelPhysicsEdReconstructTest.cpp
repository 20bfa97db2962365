/*
 * Checks when the graph node is reconstructed: once for each property edit, and not at all for
 * clicks on the debug buttons. The first part sends hand-made change events for members of the
 * runtime struct. The second part builds the details panel, finds the debug row and clicks three
 * of its buttons. Both compare the same reconstruction counter before and after, so its starting
 * value does not matter.
 */
#include "AnimGraphNode_BounzelPhysics.h"
#include "Misc/AutomationTest.h"
#include "Testing/AnimGraphNodeTesting.h"
#include "Testing/DetailLayoutBuilderTesting.h"
#include "Testing/SlateTestDriver.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "Widgets/Input/SButton.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodeReconstructTest, "BounzelPhysicsEd.Node.EditReconstructsNode",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsEdNodeReconstructTest::RunTest(const FString& Parameters)
{
	UAnimGraphNode_BounzelPhysics* GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage());
	FProperty* const NodeProperty = FindFProperty<FProperty>(GraphNode->GetClass(), TEXT("Node"));
	const UScriptStruct* const NodeStruct = FAnimNode_BounzelPhysics::StaticStruct();
	if (!TestNotNull(TEXT("the node's property"), NodeProperty))
	{
		return true;
	}

	// Every edit in the details panel rebuilds the node, whatever it changed and however.
	struct FEdit
	{
		const TCHAR* Property;
		EPropertyChangeType::Type ChangeType;
	};
	const FEdit Edits[] = {
		{TEXT("WindScale"), EPropertyChangeType::ValueSet},
		{TEXT("SphericalLimits"), EPropertyChangeType::Duplicate},
		{TEXT("RootBone"), EPropertyChangeType::Interactive},
	};
	for (const FEdit& Edit : Edits)
	{
		// Read anew for each edit, because the edits before it have already raised the counter.
		const int32 Before = FAnimGraphNodeTesting::GetNumReconstructions(*GraphNode);
		FPropertyChangedEvent Event(FindFProperty<FProperty>(NodeStruct, Edit.Property), Edit.ChangeType);
		// The event names a field inside the struct, while the active member is the graph node's
		// property that holds the struct, as for a nested edit in the details panel.
		Event.SetActiveMemberProperty(NodeProperty);
		GraphNode->PostEditChangeProperty(Event);
		TestEqual(FString(Edit.Property) + TEXT(": rebuilt once"),
			FAnimGraphNodeTesting::GetNumReconstructions(*GraphNode), Before + 1);
	}

	// A debug toggle only changes what the viewport draws: the node stays as it is.
	FTestDetailLayoutBuilder Panel(GraphNode);
	GraphNode->CustomizeDetails(Panel);
	Panel.Finish();
	const FTestDetailCategoryBuilder* Debug = Panel.FindCategory(TEXT("Debug Visualization"));
	// A missing category and an unexpected number of rows both stop here, before row 0 is read.
	if (!TestTrue(TEXT("debug row"), Debug && Debug->GetCustomRows().Num() == 1))
	{
		return true;
	}
	const TSharedRef<SWidget> Row = Debug->GetCustomRows()[0]->WholeRowWidget.Widget;
	// Read after the panel is built, so that the comparison covers the clicks alone.
	const int32 BeforeToggles = FAnimGraphNodeTesting::GetNumReconstructions(*GraphNode);
	for (const TCHAR* Label : {TEXT("Plane"), TEXT("Bone"), TEXT("External Force")})
	{
		const TSharedPtr<SButton> Button = FSlateTestDriver::FindWithText<SButton>(Row, Label);
		// The validity check must come first, since ToSharedRef asserts on a null pointer.
		TestTrue(FString(Label) + TEXT(": clicked"), Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef()));
	}
	// An unchanged counter would also be seen if the clicks did nothing, so a flag is read back as
	// well.
	TestFalse(TEXT("toggled"), GraphNode->bEnableDebugDrawPlanerLimit);
	TestEqual(TEXT("not rebuilt by toggles"), FAnimGraphNodeTesting::GetNumReconstructions(*GraphNode), BeforeToggles);
	return true;
}

#endif
