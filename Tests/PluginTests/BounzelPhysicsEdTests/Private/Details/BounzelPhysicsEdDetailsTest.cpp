/*
 * Checks the details panel that UAnimGraphNode_BounzelPhysics builds in CustomizeDetails: the
 * order of its categories, its debug toggles and its export buttons. Each test creates a node and
 * passes a test layout builder to CustomizeDetails, then reads the categories or finds and clicks
 * widgets in a category's single custom row. The toggle and tool tests finish by marking the node
 * as garbage while its widgets are still held, so checks that need a live node must come before
 * that step.
 */
#include "AnimGraphNode_BounzelPhysics.h"
#include "Misc/AutomationTest.h"
#include "Styling/AppStyle.h"
#include "Testing/DetailLayoutBuilderTesting.h"
#include "Testing/DlgPickAssetPathScript.h"
#include "Testing/SlateTestDriver.h"
#include "UObject/Package.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SUniformGridPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::DetailsTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The category must exist and hold exactly one custom row. Otherwise check stops the process
	// instead of failing the test, so a second row in either category used here means changing
	// this helper too.
	TSharedRef<SWidget> GetOnlyRowWidget(FTestDetailLayoutBuilder& Builder, FName CategoryName)
	{
		const FTestDetailCategoryBuilder* Category = Builder.FindCategory(CategoryName);
		check(Category && Category->GetCustomRows().Num() == 1);
		return Category->GetCustomRows()[0]->WholeRowWidget.Widget;
	}

	/** The grid cell (column, row) of the button labelled Label, and which grid of the row holds it. */
	bool FindGridCell(const TSharedRef<SWidget>& Root, const FString& Label, int32& OutGrid, int32& OutColumn,
		int32& OutRow)
	{
		const TArray<TSharedRef<SUniformGridPanel>> Grids = FSlateTestDriver::FindAllOfType<SUniformGridPanel>(Root);
		for (int32 GridIndex = 0; GridIndex < Grids.Num(); ++GridIndex)
		{
			for (int32 SlotIndex = 0; SlotIndex < Grids[GridIndex]->GetChildren()->Num(); ++SlotIndex)
			{
				SUniformGridPanel::FSlot& Slot = Grids[GridIndex]->GetSlot(SlotIndex);
				// Compares the whole text, so "Bone" does not match "Sync Bone", but FString's ==
				// ignores case. The first match wins, and without one the outputs keep the
				// caller's values.
				if (FSlateTestDriver::ReadText(Slot.GetWidget()) == Label)
				{
					OutGrid = GridIndex;
					OutColumn = Slot.GetColumn();
					OutRow = Slot.GetRow();
					return true;
				}
			}
		}
		return false;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDetailsCategoryOrderTest, "BounzelPhysicsEd.Details.CategoryOrder",
	BounzelPhysicsEd::DetailsTest::Flags)

bool FBounzelPhysicsEdDetailsCategoryOrderTest::RunTest(const FString& Parameters)
{
	// The node's own panel: its tools first, then the node's categories in their working order.
	UAnimGraphNode_BounzelPhysics* GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage());
	FTestDetailLayoutBuilder Panel(GraphNode);
	GraphNode->CustomizeDetails(Panel);
	Panel.Finish();
	// The position in this list is the expected sort order: "Bones" must get 2 and "Alpha" 7. A
	// new category has to be inserted at its place, which shifts the numbers after it.
	const TCHAR* const Expected[] = {
		TEXT("Bounzel Physics Tools"),
		TEXT("Debug Visualization"),
		TEXT("Bones"),
		TEXT("Physics Settings"),
		TEXT("Limits"),
		TEXT("Force"),
		TEXT("Tag"),
		TEXT("Alpha"),
	};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Expected)); ++Index)
	{
		const FTestDetailCategoryBuilder* Category = Panel.FindCategory(Expected[Index]);
		// A missing category is reported under its name, and the loop goes on to the others.
		if (TestNotNull(Expected[Index], Category))
		{
			TestEqual(Expected[Index], Category->GetSortOrder(), Index);
		}
	}

	// Absent names take no number; a category outside the list keeps the panel's own order value.
	FTestDetailLayoutBuilder Seeded(nullptr);
	// Seeded out of order on purpose of the check: Bones, Alpha, Limits must come out as 2, 4 and
	// 3. The first two numbers go to the tools and debug categories, which CustomizeDetails has to
	// add itself.
	Seeded.EditCategory(TEXT("Bones"));
	Seeded.EditCategory(TEXT("Alpha"));
	Seeded.EditCategory(TEXT("Limits"));
	// Read before CustomizeDetails runs, so that the last comparison can show that the value did
	// not change.
	const int32 OwnOrder = Seeded.EditCategory(TEXT("Custom")).GetSortOrder();
	GraphNode->CustomizeDetails(Seeded);
	Seeded.Finish();
	const TArray<FName> Listed = {TEXT("Bounzel Physics Tools"), TEXT("Debug Visualization"), TEXT("Bones"),
		TEXT("Limits"), TEXT("Alpha")};
	for (int32 Index = 0; Index < Listed.Num(); ++Index)
	{
		TestEqual(Listed[Index].ToString(), Seeded.FindCategory(Listed[Index])->GetSortOrder(), Index);
	}
	TestEqual(TEXT("unlisted category"), Seeded.FindCategory(TEXT("Custom"))->GetSortOrder(), OwnOrder);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDetailsDebugTogglesTest, "BounzelPhysicsEd.Details.DebugToggles",
	BounzelPhysicsEd::DetailsTest::Flags)

bool FBounzelPhysicsEdDetailsDebugTogglesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DetailsTest;
	// The node needs a package of its own: the transient package never becomes dirty, so the
	// IsDirty check below would pass there whatever the buttons did.
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/BounzelPhysicsEd/ABP_Toggles"));
	UAnimGraphNode_BounzelPhysics* GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(Package);
	FTestDetailLayoutBuilder Panel(GraphNode);
	GraphNode->CustomizeDetails(Panel);
	Panel.Finish();
	const TSharedRef<SWidget> Row = GetOnlyRowWidget(Panel, TEXT("Debug Visualization"));

	struct FCase
	{
		const TCHAR* Label;
		int32 Grid;
		int32 Column;
		int32 Row;
		// A pointer to member lets one loop read a different switch of the same node for each
		// case.
		bool UAnimGraphNode_BounzelPhysics::* Switch;
	};
	// Grids are numbered in the order in which the search returns them, and rows hold three
	// buttons. Plane is the fourth of its group, index 3, so it sits at column 3 % 3 = 0 and row 3
	// / 3 = 1.
	const FCase Cases[] = {
		{TEXT("Bone"), 0, 0, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBone},
		{TEXT("Length Rate"), 0, 1, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugBoneLengthRate},
		{TEXT("Limit Angle"), 0, 2, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawLimitAngle},
		{TEXT("Sphere"), 1, 0, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSphereLimit},
		{TEXT("Capsule"), 1, 1, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawCapsuleLimit},
		{TEXT("Box"), 1, 2, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoxLimit},
		{TEXT("Plane"), 1, 0, 1, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawPlanerLimit},
		{TEXT("Sync Bone"), 2, 0, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSyncBone},
		{TEXT("Bone Constraint"), 2, 1, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoneConstraint},
		{TEXT("External Force"), 2, 2, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawExternalForce},
	};
	const FSlateColor Green = FAppStyle::GetSlateColor(TEXT("Colors.AccentGreen"));
	const FSlateColor Red = FAppStyle::GetSlateColor(TEXT("Colors.AccentRed"));
	for (const FCase& Case : Cases)
	{
		int32 Grid = INDEX_NONE;
		int32 Column = INDEX_NONE;
		int32 GridRow = INDEX_NONE;
		// Without the button there is nothing to click, and ToSharedRef below would assert on a
		// null pointer, so the case ends after its failure is recorded.
		if (!TestTrue(FString(Case.Label) + TEXT(" is in a grid"),
				FindGridCell(Row, Case.Label, Grid, Column, GridRow)))
		{
			continue;
		}
		TestEqual(FString(Case.Label) + TEXT(": group"), Grid, Case.Grid);
		TestEqual(FString(Case.Label) + TEXT(": column"), Column, Case.Column);
		TestEqual(FString(Case.Label) + TEXT(": row"), GridRow, Case.Row);

		const TSharedRef<SWidget> Button = FSlateTestDriver::FindWithText<SButton>(Row, Case.Label).ToSharedRef();
		// Also requires that the switch is on in a newly created node. State and colour are
		// checked together, so a button that changes only one of them fails.
		TestTrue(FString(Case.Label) + TEXT(": green while on"),
			GraphNode->*Case.Switch && FSlateTestDriver::ReadColor(Button) == Green);
		TestTrue(FString(Case.Label) + TEXT(": clicked"), FSlateTestDriver::Click(Button));
		TestTrue(FString(Case.Label) + TEXT(": red once off"),
			!(GraphNode->*Case.Switch) && FSlateTestDriver::ReadColor(Button) == Red);
		// The second click restores the switch. Its own result is not tested, since the check that
		// follows fails if it had no effect.
		FSlateTestDriver::Click(Button);
		TestTrue(FString(Case.Label) + TEXT(": green again"),
			GraphNode->*Case.Switch && FSlateTestDriver::ReadColor(Button) == Green);
	}
	// Runs after the loop, so it covers both clicks of each case that was found.
	TestFalse(TEXT("toggling leaves the Blueprint unmodified"), Package->IsDirty());

	const TArray<FString> Headers = {TEXT("Common"), TEXT("Collision"), TEXT("Advanced")};
	for (const FString& Header : Headers)
	{
		TestTrue(Header + TEXT(" header"), FSlateTestDriver::FindWithText(Row, Header).IsValid());
	}

	// A panel still shown after its node is gone neither reads nor writes the node.
	const TSharedRef<SWidget> Plane = FSlateTestDriver::FindWithText<SButton>(Row, TEXT("Plane")).ToSharedRef();
	// The object stays in memory until garbage collection, but IsValid and weak pointers already
	// treat it as gone.
	GraphNode->MarkAsGarbage();
	TestTrue(TEXT("colour without a node"), FSlateTestDriver::ReadColor(Plane) == FSlateColor::UseForeground());
	TestTrue(TEXT("click without a node"), FSlateTestDriver::Click(Plane));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDetailsToolsTest, "BounzelPhysicsEd.Details.ToolButtons",
	BounzelPhysicsEd::DetailsTest::Flags)

bool FBounzelPhysicsEdDetailsToolsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DetailsTest;
	UAnimGraphNode_BounzelPhysics* GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage());
	FTestDetailLayoutBuilder Panel(GraphNode);
	GraphNode->CustomizeDetails(Panel);
	const TSharedRef<SWidget> Row = GetOnlyRowWidget(Panel, TEXT("Bounzel Physics Tools"));
	// The filter text has no spaces, unlike the category name.
	TestEqual(TEXT("filter text"),
		Panel.FindCategory(TEXT("Bounzel Physics Tools"))->GetCustomRows()[0]->FilterTextString.ToString(),
		FString(TEXT("BounzelPhysicsTools")));
	const TSharedPtr<SUniformGridPanel> Grid = FSlateTestDriver::FindByType<SUniformGridPanel>(Row);
	if (!TestTrue(TEXT("grid"), Grid.IsValid()))
	{
		// The failed TestTrue has already failed the test, so true here only avoids using the null
		// grid.
		return true;
	}
	// Two units on the left and right, none above or below.
	TestTrue(TEXT("slot padding"), Grid->GetSlotPadding() == FMargin(2.0f, 0.0f));
	int32 GridIndex = INDEX_NONE;
	int32 Column = INDEX_NONE;
	int32 GridRow = INDEX_NONE;
	// The && operator evaluates from left to right, so the column and row are compared only after
	// a successful search has set them.
	TestTrue(TEXT("Export Limits at (0, 0)"),
		FindGridCell(Row, TEXT("Export Limits"), GridIndex, Column, GridRow) && Column == 0 && GridRow == 0);
	TestTrue(TEXT("Export BoneConstraints at (1, 0)"),
		FindGridCell(Row, TEXT("Export BoneConstraints"), GridIndex, Column, GridRow) && Column == 1 && GridRow == 0);

	// Each button asks where to export to (the dialogs are cancelled); once the node is gone, nothing is asked.
	FDlgPickAssetPathScript::Reset();
	TestTrue(TEXT("Export Limits clicked"), FSlateTestDriver::ClickButton(Row, TEXT("Export Limits")));
	TestTrue(TEXT("Export BoneConstraints clicked"),
		FSlateTestDriver::ClickButton(Row, TEXT("Export BoneConstraints")));
	const TArray<FShownPickAssetPathDialog> Dialogs = FDlgPickAssetPathScript::GetShown();
	// Guards the two indexed reads below. The order of the dialogs follows the order of the clicks
	// above.
	if (TestEqual(TEXT("dialogs"), Dialogs.Num(), 2))
	{
		TestEqual(TEXT("limits dialog"), Dialogs[0].Title.ToString(),
			FString(TEXT("Choose Location for Collision Data Asset")));
		TestEqual(TEXT("constraints dialog"), Dialogs[1].Title.ToString(),
			FString(TEXT("Choose Location for BoneConstraints Data Asset")));
	}
	GraphNode->MarkAsGarbage();
	FSlateTestDriver::ClickButton(Row, TEXT("Export Limits"));
	// The count runs on from the two earlier clicks, so 2 means that this click added no dialog.
	TestEqual(TEXT("no dialog without a node"), FDlgPickAssetPathScript::GetShown().Num(), 2);
	// The script is reached through static calls, so its record is cleared for whichever test uses
	// it next.
	FDlgPickAssetPathScript::Reset();
	return true;
}

#endif
