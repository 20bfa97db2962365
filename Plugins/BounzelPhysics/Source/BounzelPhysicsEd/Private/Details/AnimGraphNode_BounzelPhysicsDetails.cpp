/*
 * Builds the node's Details panel: a row of export buttons, a block of debug draw switches and a
 * fixed category order. CustomizeDetails lets the base class add its part, calls the two row
 * builders and then hands over the sorting. The buttons work through pointers to members: a table
 * pairs each label with a bool of the node, and an export button carries the method it calls. The
 * widgets reach the node through a weak pointer, looked up again for a colour or a click, so they
 * hold no copy of its state.
 */
#include "AnimGraphNode_BounzelPhysics.h"

#include "DetailCategoryBuilder.h"
#include "DetailLayoutBuilder.h"
#include "DetailWidgetRow.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "BounzelPhysics"

namespace
{
	// The position in this list decides the place in the panel. Categories are looked up by this
	// text, with a bar between parent and sub-category, so one renamed on the node must be renamed
	// here too or it loses its place.
	const TCHAR* const CategoryOrder[] = {
		TEXT("Bounzel Physics Tools"),
		TEXT("Debug Visualization"),
		TEXT("Functions"),
		TEXT("Bones"),
		TEXT("Bones|Bone Subdivision"),
		TEXT("Physics Settings"),
		TEXT("Physics Settings|Curves"),
		TEXT("Limits"),
		TEXT("Limits|Bone Constraint"),
		TEXT("Limits|Shared Collision"),
		TEXT("Limits|World Collision"),
		TEXT("Force"),
		TEXT("Force|External Force"),
		TEXT("Force|Sync Bone"),
		TEXT("Tag"),
		TEXT("Alpha"),
	};

	using FDebugSwitch = bool UAnimGraphNode_BounzelPhysics::*;
	using FExportOperation = void (UAnimGraphNode_BounzelPhysics::*)();

	struct FDebugToggle
	{
		const TCHAR* Label;
		int32 Column;
		int32 Row;
		// A pointer to member rather than to a bool: it names no particular node, so one table
		// serves the panels of all nodes.
		FDebugSwitch Switch;
	};

	struct FDebugToggleGroup
	{
		const TCHAR* Name;
		TArray<FDebugToggle> Toggles;
	};

	const TArray<FDebugToggleGroup>& GetDebugToggleGroups()
	{
		// Built on the first call and shared from then on. Column and row count from 0 within a
		// group, so Plane at 0, 1 starts a second line beneath Sphere.
		static const TArray<FDebugToggleGroup> Groups = {
			{TEXT("Common"),
				{
					{TEXT("Bone"), 0, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBone},
					{TEXT("Length Rate"), 1, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugBoneLengthRate},
					{TEXT("Limit Angle"), 2, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawLimitAngle},
				}},
			{TEXT("Collision"),
				{
					{TEXT("Sphere"), 0, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSphereLimit},
					{TEXT("Capsule"), 1, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawCapsuleLimit},
					{TEXT("Box"), 2, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoxLimit},
					{TEXT("Plane"), 0, 1, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawPlanerLimit},
				}},
			{TEXT("Advanced"),
				{
					{TEXT("Sync Bone"), 0, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSyncBone},
					{TEXT("Bone Constraint"), 1, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoneConstraint},
					{TEXT("External Force"), 2, 0, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawExternalForce},
				}},
		};
		return Groups;
	}

	TSharedRef<SWidget> MakeLabel(const TCHAR* Text)
	{
		return SNew(STextBlock).Text(FText::FromString(Text)).Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 9));
	}

	TSharedRef<SWidget> MakeGroupHeader(const TCHAR* GroupName)
	{
		const TSharedRef<SHorizontalBox> Header = SNew(SHorizontalBox);
		// The two fill widths share out what the label leaves, about 1 to 90: a short stub to the
		// left of the name and a long line to its right.
		Header->AddSlot().FillWidth(0.01f).VAlign(VAlign_Center)[SNew(SSeparator)];
		Header->AddSlot().AutoWidth().VAlign(VAlign_Center)[MakeLabel(GroupName)];
		Header->AddSlot().FillWidth(0.9f).VAlign(VAlign_Center)[SNew(SSeparator)];
		return Header;
	}

	// The panel can outlive the node (a node deleted while shown), so the button holds it weakly.
	TSharedRef<SWidget> MakeDebugToggleButton(const TWeakObjectPtr<UAnimGraphNode_BounzelPhysics>& WeakNode,
		const FDebugToggle& Toggle)
	{
		const FDebugSwitch Switch = Toggle.Switch;
		// Bound as an attribute, not a fixed colour: Slate evaluates it again, so the button
		// follows the switch however it was changed.
		const TAttribute<FSlateColor> Color = TAttribute<FSlateColor>::CreateLambda([WeakNode, Switch]()
		{
			const UAnimGraphNode_BounzelPhysics* GraphNode = WeakNode.Get();
			if (!GraphNode)
			{
				// With the node gone there is no switch to read, so the button falls back to a
				// neutral colour.
				return FSlateColor::UseForeground();
			}
			return FAppStyle::GetSlateColor(GraphNode->*Switch ? TEXT("Colors.AccentGreen") : TEXT("Colors.AccentRed"));
		});
		const FOnClicked OnClicked = FOnClicked::CreateLambda([WeakNode, Switch]()
		{
			// Only what the viewport draws changes: no undo step, no property notification.
			if (UAnimGraphNode_BounzelPhysics* GraphNode = WeakNode.Get())
			{
				GraphNode->*Switch = !(GraphNode->*Switch);
			}
			return FReply::Handled();
		});
		// clang-format off
		return SNew(SButton)
			.HAlign(HAlign_Center)
			.ButtonColorAndOpacity(Color)
			.OnClicked(OnClicked)[MakeLabel(Toggle.Label)];
		// clang-format on
	}

	// Runs Export on the node while it still exists.
	TSharedRef<SWidget> MakeExportButton(const TWeakObjectPtr<UAnimGraphNode_BounzelPhysics>& WeakNode,
		const TCHAR* Label, FExportOperation Export)
	{
		// The member pointer is copied into the lambda beside the weak pointer. A click after the
		// node is gone does nothing but still counts as handled.
		const FOnClicked OnClicked = FOnClicked::CreateLambda([WeakNode, Export]()
		{
			if (UAnimGraphNode_BounzelPhysics* GraphNode = WeakNode.Get())
			{
				(GraphNode->*Export)();
			}
			return FReply::Handled();
		});
		return SNew(SButton).HAlign(HAlign_Center).OnClicked(OnClicked)[MakeLabel(Label)];
	}
}

void UAnimGraphNode_BounzelPhysics::CustomizeDetails(IDetailLayoutBuilder& DetailBuilder)
{
	Super::CustomizeDetails(DetailBuilder);
	CustomizeDetailTools(DetailBuilder);
	CustomizeDetailDebugVisualizations(DetailBuilder);

	// Numbers are handed out only to categories that are found, so a missing one leaves no gap:
	// without "Functions", "Bones" gets 2 instead of 3.
	DetailBuilder.SortCategories([](const TMap<FName, IDetailCategoryBuilder*>& AllCategoryMap)
	{
		int32 SortOrder = 0;
		for (const TCHAR* CategoryName : CategoryOrder)
		{
			if (IDetailCategoryBuilder* const* Category = AllCategoryMap.Find(FName(CategoryName)))
			{
				(*Category)->SetSortOrder(SortOrder++);
			}
		}
	});
}

void UAnimGraphNode_BounzelPhysics::CustomizeDetailTools(IDetailLayoutBuilder& DetailBuilder)
{
	IDetailCategoryBuilder& Category = DetailBuilder.EditCategory(TEXT("Bounzel Physics Tools"));
	const TWeakObjectPtr<UAnimGraphNode_BounzelPhysics> WeakNode(this);
	const TSharedRef<SUniformGridPanel> Grid = SNew(SUniformGridPanel).SlotPadding(FMargin(2.0f, 0.0f));
	const FExportOperation ExportLimits = &UAnimGraphNode_BounzelPhysics::ExportLimitsDataAsset;
	const FExportOperation ExportBoneConstraints = &UAnimGraphNode_BounzelPhysics::ExportBoneConstraintsDataAsset;
	Grid->AddSlot(0, 0)[MakeExportButton(WeakNode, TEXT("Export Limits"), ExportLimits)];
	Grid->AddSlot(1, 0)[MakeExportButton(WeakNode, TEXT("Export BoneConstraints"), ExportBoneConstraints)];
	// The text given to the row is what the panel's search box matches; the row itself shows only
	// the grid.
	Category.AddCustomRow(LOCTEXT("BounzelPhysics", "BounzelPhysicsTools")).WholeRowContent()[Grid];
}

void UAnimGraphNode_BounzelPhysics::CustomizeDetailDebugVisualizations(IDetailLayoutBuilder& DetailBuilder)
{
	IDetailCategoryBuilder& Category = DetailBuilder.EditCategory(TEXT("Debug Visualization"));
	const TWeakObjectPtr<UAnimGraphNode_BounzelPhysics> WeakNode(this);
	TSharedRef<SVerticalBox> Groups = SNew(SVerticalBox);
	for (const FDebugToggleGroup& Group : GetDebugToggleGroups())
	{
		Groups->AddSlot().AutoHeight()[MakeGroupHeader(Group.Name)];
		// One grid per group: cells are of equal size within a group, while the columns of
		// different groups need not line up.
		TSharedRef<SUniformGridPanel> Grid = SNew(SUniformGridPanel);
		for (const FDebugToggle& Toggle : Group.Toggles)
		{
			Grid->AddSlot(Toggle.Column, Toggle.Row)[MakeDebugToggleButton(WeakNode, Toggle)];
		}
		Groups->AddSlot().AutoHeight()[Grid];
	}
	Category.AddCustomRow(LOCTEXT("ToggleDebugVisualizationButtonRow", "DebugVisualization")).WholeRowContent()[Groups];
}

#undef LOCTEXT_NAMESPACE
