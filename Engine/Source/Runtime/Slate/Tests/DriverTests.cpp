/*
 * Checks the test driver itself: finding widgets, typing, picking combo items, reading colours and
 * progress, and dumping a window as text. Each test builds a small window, acts on it through the
 * driver, and compares what the driver reports with the variables its lambdas read or write. Bound
 * variables are changed between reads to show that the driver reports current values and not ones
 * remembered from construction.
 */
#include "SlateTestFixture.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

class FDriverTest : public FSlateTest
{
};

TEST_F(FDriverTest, FindsWidgetsByTypeTextToolTipAndTag)
{
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()[SNew(STextBlock).Text(FText::FromString(TEXT("Status"))).Tag(FName(TEXT("status")))]
		+ SVerticalBox::Slot()[SNew(SButton).Text(FText::FromString(TEXT("Upload"))).ToolTipText(FText::FromString(TEXT("Upload the pak")))]
		+ SVerticalBox::Slot()[SNew(SButton)[SNew(SImage)]]);
	// clang-format on

	EXPECT_EQ(Driver.FindAllOfType<SButton>(Window).Num(), 2);
	// Two different searches must lead to the same widget, since the pointers are compared and not
	// the texts.
	EXPECT_EQ(Driver.FindWithText<SButton>(Window, TEXT("Upload")),
		Driver.FindWithToolTip<SButton>(Window, TEXT("Upload the pak")));
	// The button's label is a text block of its own, so the same text finds the button or its
	// label depending on the type asked for.
	EXPECT_TRUE(Driver.FindWithText<STextBlock>(Window, TEXT("Upload")).IsValid());
	EXPECT_FALSE(Driver.FindWithText<SButton>(Window, TEXT("upload")).IsValid()) << "text is matched exactly";
	EXPECT_EQ(Driver.FindWithTag<STextBlock>(Window, FName(TEXT("status"))),
		Driver.FindWithText<STextBlock>(Window, TEXT("Status")));
	// FindByTypeName gives a plain SWidget pointer, so the typed result is cast to the same type
	// before the two are compared.
	EXPECT_EQ(Driver.FindByTypeName(Window, FName(TEXT("SImage"))),
		StaticCastSharedPtr<SWidget>(Driver.FindByType<SImage>(Window)));
	EXPECT_TRUE(
		Driver.ReadText(Driver.FindWithToolTip(Window, TEXT("Upload the pak")).ToSharedRef()).Equals(TEXT("Upload")));
}

TEST_F(FDriverTest, TypingReportsTheChangeAndTheCommit)
{
	TArray<FString> Changes;
	TArray<ETextCommit::Type> Commits;
	FText Saved = FText::FromString(TEXT("saved"));
	TSharedPtr<SEditableTextBox> Line;
	TSharedPtr<SMultiLineEditableTextBox> Notes;
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		[
			SAssignNew(Line, SEditableTextBox)
			.Text_Lambda([&Saved]() { return Saved; })
			.OnTextChanged_Lambda([&Changes](const FText& NewText) { Changes.Add(NewText.ToString()); })
			.OnTextCommitted_Lambda([&Commits](const FText&, ETextCommit::Type Method) { Commits.Add(Method); })
		]
		+ SVerticalBox::Slot()[SAssignNew(Notes, SMultiLineEditableTextBox).IsReadOnly(true)]);
	// clang-format on

	EXPECT_TRUE(Driver.ReadText(Line.ToSharedRef()).Equals(TEXT("saved")));
	// With no third argument the text is also committed, as if Enter had been pressed.
	EXPECT_TRUE(Driver.Type(Line.ToSharedRef(), TEXT("typed")));
	// NullOpt leaves out the commit: the text changes but OnTextCommitted is not called. That is
	// why two changes but a single commit are expected below.
	EXPECT_TRUE(Driver.Type(Line.ToSharedRef(), TEXT("draft"), NullOpt));
	EXPECT_EQ(Changes, (TArray<FString>{TEXT("typed"), TEXT("draft")}));
	EXPECT_EQ(Commits, TArray<ETextCommit::Type>{ETextCommit::OnEnter});
	// The box shows the typed text although its binding still returns the old one, because nothing
	// has written the draft back to Saved.
	EXPECT_TRUE(Line->GetText().ToString().Equals(TEXT("draft")));

	// A new value from the binding replaces the uncommitted draft; an unchanged one, as above,
	// leaves it alone.
	Saved = FText::FromString(TEXT("reloaded"));
	EXPECT_TRUE(Line->GetText().ToString().Equals(TEXT("reloaded"))) << "a changed binding takes over";
	// The box is read-only, so the driver must refuse to type and say so.
	EXPECT_FALSE(Driver.Type(Notes.ToSharedRef(), TEXT("x")));
}

TEST_F(FDriverTest, PicksComboItemsByIndexOrShownText)
{
	// The combo is given a pointer to this array, so the array has to outlive the combo and is
	// declared before it.
	TArray<TSharedPtr<FString>> Options = {MakeShared<FString>(TEXT("public")),
		MakeShared<FString>(TEXT("chunk/3004"))};
	TArray<FString> Chosen;
	TArray<ESelectInfo::Type> How;
	TSharedPtr<SComboBox<TSharedPtr<FString>>> Combo;
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SAssignNew(Combo, SComboBox<TSharedPtr<FString>>)
		.OptionsSource(&Options)
		.OnGenerateWidget_Lambda([](TSharedPtr<FString> Option) { return StaticCastSharedRef<SWidget>(SNew(STextBlock).Text(FText::FromString(TEXT("scope ") + *Option))); })
		.OnSelectionChanged_Lambda([&](TSharedPtr<FString> Option, ESelectInfo::Type Info)
		{
			// The option can be null when a selection is cleared, so it is checked before being
			// read.
			Chosen.Add(Option.IsValid() ? *Option : FString(TEXT("none")));
			How.Add(Info);
		})
		[
			SNew(STextBlock).Text_Lambda([&Combo]() { return FText::FromString(Combo->GetSelectedItem().IsValid() ? *Combo->GetSelectedItem() : FString(TEXT("pick one"))); })
		]);
	// clang-format on

	EXPECT_EQ(Driver.ListItems(Combo.ToSharedRef()), (TArray<FString>{TEXT("scope public"), TEXT("scope chunk/3004")}));
	EXPECT_TRUE(Driver.ReadText(Combo.ToSharedRef()).Equals(TEXT("pick one")));
	// Items are matched by the text their generated widget shows, hence the "scope " prefix that
	// the option string itself lacks.
	EXPECT_TRUE(Driver.PickItem(Combo.ToSharedRef(), TEXT("scope chunk/3004")));
	EXPECT_TRUE(Driver.ReadText(Combo.ToSharedRef()).Equals(TEXT("chunk/3004")));
	// Index 1 is the item already selected. The pick counts as done, but no selection change is
	// reported, so Chosen gets no second entry for it.
	EXPECT_TRUE(Driver.PickItem(Combo.ToSharedRef(), 1))
		<< "picking the selected item again reaches the combo but changes nothing";
	// A selection made from code also calls the handler, but with Direct where a pick by the user
	// gives OnMouseClick.
	Combo->SetSelectedItem(Options[0]);
	// With two options the valid indices are 0 and 1, so 2 is the first one past the end.
	EXPECT_FALSE(Driver.PickItem(Combo.ToSharedRef(), 2));
	EXPECT_FALSE(Driver.PickItem(Combo.ToSharedRef(), TEXT("missing")));

	// Two of the five attempts changed the selection: the first pick and SetSelectedItem. The
	// repeated pick and the two failed ones leave no trace.
	EXPECT_EQ(Chosen, (TArray<FString>{TEXT("chunk/3004"), TEXT("public")}));
	EXPECT_EQ(How, (TArray<ESelectInfo::Type>{ESelectInfo::OnMouseClick, ESelectInfo::Direct}));
	EXPECT_EQ(Combo->GetSelectedIndex(), 0);
}

TEST_F(FDriverTest, ReadsColoursAndProgressAsTheyAreNow)
{
	bool bFailed = false;
	float Progress = 0.25f;
	TSharedPtr<STextBlock> Status;
	TSharedPtr<SProgressBar> Bar;
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		[
			SAssignNew(Status, STextBlock).ColorAndOpacity_Lambda([&bFailed]() { return bFailed ? FLinearColor(1.0f, 0.3f, 0.3f) : FLinearColor(0.3f, 1.0f, 0.3f); })
		]
		+ SVerticalBox::Slot()[SAssignNew(Bar, SProgressBar).Percent_Lambda([&Progress]() { return Progress; })]
		+ SVerticalBox::Slot()[SNew(SBorder).BorderBackgroundColor(FLinearColor(0.1f, 0.2f, 0.3f, 1.0f))]);
	// clang-format on

	EXPECT_EQ(Driver.ReadColor(Status.ToSharedRef()).GetSpecifiedColor(), FLinearColor(0.3f, 1.0f, 0.3f));
	// Only the variable behind the binding changes, so the next read must evaluate the lambda
	// again to see the other colour.
	bFailed = true;
	EXPECT_EQ(Driver.ReadColor(Status.ToSharedRef()).GetSpecifiedColor(), FLinearColor(1.0f, 0.3f, 0.3f));
	// The fallback of -1 can never be a real fraction, so an unset percent fails the comparison
	// and cannot pass for a value.
	EXPECT_FLOAT_EQ(Driver.ReadPercent(Bar.ToSharedRef()).Get(-1.0f), 0.25f);
	Progress = 1.0f;
	EXPECT_FLOAT_EQ(Driver.ReadPercent(Bar.ToSharedRef()).Get(-1.0f), 1.0f);
	EXPECT_EQ(Driver.ReadColor(Driver.FindByType<SBorder>(Window).ToSharedRef()).GetSpecifiedColor(),
		FLinearColor(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(FDriverTest, DumpsAWindowAsIndentedLinesWithoutPasswords)
{
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()[SNew(STextBlock).Text(FText::FromString(TEXT("Log in")))]
		+ SVerticalBox::Slot()[SNew(SEditableTextBox).IsPassword(true).Text(FText::FromString(TEXT("hunter2")))]
		+ SVerticalBox::Slot()[SNew(SButton).Text(FText::FromString(TEXT("Go"))).IsEnabled(false).ToolTipText(FText::FromString(TEXT("Sign in")))],
		TEXT("Login"));
	// clang-format on

	const FString Dump = Driver.DumpWindow(Window);
	TArray<FString> Lines;
	Dump.ParseIntoArrayLines(Lines);
	// Asserts and does not merely expect, because the checks below index up to Lines[5] and would
	// run past the end of a shorter dump.
	ASSERT_GE(Lines.Num(), 6) << ToUtf8(Dump);
	EXPECT_TRUE(Lines[0].StartsWith(TEXT("SWindow \"Login\" [open]"))) << ToUtf8(Dump);
	// Each level of nesting adds two spaces: the window has none, the box two, its children four,
	// and the label inside the button six.
	EXPECT_TRUE(Lines[1].StartsWith(TEXT("  SVerticalBox"))) << ToUtf8(Dump);
	EXPECT_TRUE(Lines[2].StartsWith(TEXT("    STextBlock \"Log in\""))) << ToUtf8(Dump);
	// The mask shows eight stars for a password of seven characters, so it does not give away the
	// length.
	EXPECT_TRUE(Lines[3].StartsWith(TEXT("    SEditableTextBox \"********\""))) << ToUtf8(Dump);
	EXPECT_TRUE(Lines[4].Contains(TEXT("[disabled]")) && Lines[4].Contains(TEXT("tooltip=\"Sign in\"")))
		<< ToUtf8(Dump);
	EXPECT_TRUE(Lines[5].StartsWith(TEXT("      STextBlock \"Go\""))) << ToUtf8(Dump);
	// Searches the whole dump, since the password could also turn up on a line other than that of
	// its box.
	EXPECT_FALSE(Dump.Contains(TEXT("hunter2")));
	// One window is open, so dumping all windows must give the same text as dumping this one.
	EXPECT_TRUE(Driver.DumpAllWindows().Equals(Dump));
}
