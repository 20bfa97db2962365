/*
 * Exercises the declarative widget syntax end to end: SNew and SAssignNew build widgets, operator+
 * declares panel slots, and square brackets supply content. Slots reach a panel either as part of
 * the declaration or at run time through AddSlot and InsertSlot, whose returned arguments object
 * commits the slot on destruction. The tests read back layout values, child order and parent
 * links, since the panel must keep those three in step. SLabelled supplies a custom widget for the
 * argument, event and content macros.
 */
#include "CoreMinimal.h"
#include "Types/TagMetaData.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SOverlay.h"

#include <gtest/gtest.h>

namespace
{
	// Minimal compound widget that stores what it was constructed with in public fields, so tests
	// can compare them directly. Pokes counts calls to CountPoke, which tests bind to OnPoked.
	class SLabelled : public SCompoundWidget
	{
	public:
		// The initialiser gives Label its value when a declaration leaves it out; the last test of
		// custom arguments relies on "none".
		SLATE_BEGIN_ARGS(SLabelled)
			: _Label(TEXT("none"))
			{
			}
			SLATE_ARGUMENT(FString, Label)
			SLATE_EVENT(FSimpleDelegate, OnPoked)
			SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs, int32 InRequired)
		{
			Label = InArgs._Label;
			OnPoked = InArgs._OnPoked;
			Required = InRequired;
			// The content given in square brackets arrives as a slot argument, and its widget
			// becomes the single child.
			ChildSlot.Padding(3.0f)[InArgs._Content.Widget];
		}

		// ExecuteIfBound makes poking a widget without a handler, or with an expired one, do
		// nothing.
		void Poke() { OnPoked.ExecuteIfBound(); }
		void CountPoke() { ++Pokes; }

		FString Label;
		FSimpleDelegate OnPoked;
		int32 Required = 0;
		int32 Pokes = 0;
	};
}

TEST(DeclarativeSyntax, BuildsSlotsWithTheirLayoutAndLinksParents)
{
	// Filled by SAssignNew in the middle of the declaration, which gives the test a handle on a
	// nested child.
	TSharedPtr<SImage> First;
	// clang-format off
	const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(1.0f, 2.0f).HAlign(HAlign_Center)
		[
			SAssignNew(First, SImage)
		]
		+ SVerticalBox::Slot().FillHeight(3.0f).Padding(4.0f, 5.0f, 6.0f, 7.0f).VAlign(VAlign_Bottom)
		[
			SNew(SImage)
		];
	// clang-format on

	ASSERT_EQ(Box->NumSlots(), 2);
	EXPECT_EQ(Box->GetSlot(0).GetSizeRule(), FSizeParam::SizeRule_Auto);
	// Two values mean horizontal then vertical, so this is left and right 1, top and bottom 2. The
	// four-value form below runs left, top, right, bottom.
	EXPECT_EQ(Box->GetSlot(0).GetPadding(), FMargin(1.0f, 2.0f));
	EXPECT_EQ(Box->GetSlot(0).GetHorizontalAlignment(), HAlign_Center);
	EXPECT_EQ(Box->GetSlot(1).GetSizeRule(), FSizeParam::SizeRule_Stretch);
	EXPECT_FLOAT_EQ(Box->GetSlot(1).GetSizeValue(), 3.0f);
	EXPECT_EQ(Box->GetSlot(1).GetPadding(), FMargin(4.0f, 5.0f, 6.0f, 7.0f));
	EXPECT_EQ(Box->GetSlot(1).GetVerticalAlignment(), VAlign_Bottom);
	// Both sides are brought to SWidget so that the comparison is between references of one type.
	EXPECT_EQ(Box->GetSlot(0).GetWidget(), StaticCastSharedRef<SWidget>(First.ToSharedRef()));
	EXPECT_EQ(First->GetParentWidget(), StaticCastSharedRef<SWidget>(Box).ToSharedPtr());
	EXPECT_EQ(First->GetType(), FName(TEXT("SImage")));
}

TEST(DeclarativeSyntax, RuntimeSlotsAndRemovalKeepParentLinksRight)
{
	const TSharedRef<SHorizontalBox> Box = SNew(SHorizontalBox);
	const TSharedRef<SImage> Added = SNew(SImage);
	// The arguments object is a temporary, so the slot joins the box at the end of this statement.
	Box->AddSlot().AutoWidth()[Added];
	// Inserting at 0 moves Added from index 0 to index 1, which the checks below depend on.
	Box->InsertSlot(0).FillWidth(2.0f)[SNew(SImage)];
	ASSERT_EQ(Box->NumSlots(), 2);
	EXPECT_EQ(Box->GetSlot(1).GetWidget(), StaticCastSharedRef<SWidget>(Added));

	// RemoveSlot returns the index the widget had.
	EXPECT_EQ(Box->RemoveSlot(Added), 1);
	EXPECT_FALSE(Added->GetParentWidget().IsValid());
	Box->ClearChildren();
	EXPECT_EQ(Box->NumSlots(), 0);
}

TEST(DeclarativeSyntax, AddedSlotJoinsThePanelWhenItsArgumentsGo)
{
	const TSharedRef<SHorizontalBox> Box = SNew(SHorizontalBox) + SHorizontalBox::Slot()[SNew(SImage)];
	const TSharedRef<SImage> Added = SNew(SImage);
	// Expose fills this in; it can be dereferenced only once the slot exists in the panel.
	SHorizontalBox::FSlot* Exposed = nullptr;
	{
		// Naming the arguments object delays its destructor to the closing brace, which makes the
		// state before the commit observable.
		SHorizontalBox::FScopedWidgetSlotArguments Arguments = Box->InsertSlot(0);
		Arguments.FillWidth(2.0f).Padding(3.0f).Expose(Exposed)[Added];
		EXPECT_EQ(Box->NumSlots(), 1) << "the slot waits for its arguments to be complete";
	}

	ASSERT_EQ(Box->NumSlots(), 2);
	EXPECT_EQ(Exposed, &Box->GetSlot(0)) << "Expose names the panel's slot, not the arguments";
	EXPECT_EQ(Box->GetSlot(0).GetWidget(), StaticCastSharedRef<SWidget>(Added));
	EXPECT_FLOAT_EQ(Box->GetSlot(0).GetSizeValue(), 2.0f);
	EXPECT_EQ(Box->GetSlot(0).GetPadding(), FMargin(3.0f));
	EXPECT_EQ(Added->GetParentWidget(), StaticCastSharedRef<SWidget>(Box).ToSharedPtr());

	SVerticalBox::FSlot* Declared = nullptr;
	const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox) + SVerticalBox::Slot().Expose(Declared)[SNew(SImage)];
	EXPECT_EQ(Declared, &Column->GetSlot(0)) << "a declared slot is copied into the panel too";
}

// InRequired follows the widget type in SAssignNew and is passed to Construct after the named
// arguments.
TEST(DeclarativeSyntax, CustomWidgetTakesArgumentsEventsContentAndRequiredArguments)
{
	// The lambda captures this pointer by reference and reads it only when poked, by which time
	// SAssignNew has filled it.
	TSharedPtr<SLabelled> Labelled;
	// clang-format off
	const TSharedRef<SWidget> Made = SAssignNew(Labelled, SLabelled, 12)
		.Label(TEXT("named"))
		.ToolTipText(FText::FromString(TEXT("tip")))
		.Tag(FName(TEXT("the-tag")))
		.OnPoked_Lambda([&Labelled]() { Labelled->CountPoke(); })
		[
			SNew(SImage)
		];
	// clang-format on

	EXPECT_EQ(Made, StaticCastSharedRef<SWidget>(Labelled.ToSharedRef()));
	EXPECT_TRUE(Labelled->Label.Equals(TEXT("named")));
	EXPECT_EQ(Labelled->Required, 12);
	EXPECT_TRUE(Labelled->GetToolTipText().ToString().Equals(TEXT("tip")));
	EXPECT_EQ(Labelled->GetTag(), FName(TEXT("the-tag")));
	// The tag must be discoverable as metadata as well as through GetTag.
	ASSERT_TRUE(Labelled->GetMetaData<FTagMetaData>().IsValid());
	Labelled->Poke();
	EXPECT_EQ(Labelled->Pokes, 1);
	EXPECT_EQ(Labelled->GetChildren()->Num(), 1);
	const TSharedRef<SLabelled> Defaulted = SNew(SLabelled, 0);
	EXPECT_TRUE(Defaulted->Label.Equals(TEXT("none")));
}

TEST(DeclarativeSyntax, EventBoundToAWidgetMemberIsDroppedWithTheWidget)
{
	// A resettable pointer, because the test has to drop the last strong reference itself.
	TSharedPtr<SLabelled> Target = SNew(SLabelled, 0);
	// Binding a widget member keeps only a weak reference, so Source does not prolong Target's
	// life.
	const TSharedRef<SLabelled> Source = SNew(SLabelled, 0).OnPoked(Target.Get(), &SLabelled::CountPoke);
	Source->Poke();
	EXPECT_EQ(Target->Pokes, 1);

	const TWeakPtr<SLabelled> Weak = Target;
	Target.Reset();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Source->OnPoked.IsBound());
	// Must be harmless: the delegate's target is gone by now.
	Source->Poke();
}

TEST(DeclarativeSyntax, OverlaySlotsAreOrderedByZOrder)
{
	const TSharedRef<SImage> Back = SNew(SImage);
	const TSharedRef<SImage> Front = SNew(SImage);
	const TSharedRef<SImage> Middle = SNew(SImage);
	const TSharedRef<SOverlay> Overlay =
		SNew(SOverlay) + SOverlay::Slot()[Back] + SOverlay::Slot().HAlign(HAlign_Center)[Front];
	{
		// Z-order 0 places Middle after Back and before Front; plain insertion order would have
		// put it last.
		SOverlay::FScopedWidgetSlotArguments Arguments = Overlay->AddSlot(0);
		Arguments[Middle];
		EXPECT_EQ(Overlay->GetNumWidgets(), 2);
	}

	ASSERT_EQ(Overlay->GetNumWidgets(), 3);
	EXPECT_EQ(Overlay->GetChildren()->GetChildAt(0), StaticCastSharedRef<SWidget>(Back));
	EXPECT_EQ(Overlay->GetChildren()->GetChildAt(1), StaticCastSharedRef<SWidget>(Middle));
	EXPECT_EQ(Overlay->GetChildren()->GetChildAt(2), StaticCastSharedRef<SWidget>(Front));
}
