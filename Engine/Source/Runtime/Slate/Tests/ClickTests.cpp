/*
 * Checks which clicks reach a widget and what they may do once there. Each test opens a window,
 * clicks through the driver, and compares the driver's answer with what the widget's handler
 * recorded. Both are needed, since the driver's result alone does not show that the handler ran,
 * or how often.
 */
#include "SlateTestFixture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// One combination of button and parent state, with the outcome expected from both ways of
	// clicking.
	struct FClickCase
	{
		const char* Name;
		bool bButtonEnabled;
		EVisibility ButtonVisibility;
		bool bParentEnabled;
		EVisibility ParentVisibility;
		bool bExpectClick;
	};
}

class FClickTest : public FSlateTest
{
};

TEST_F(FClickTest, ReachesOnlyAButtonThatIsEnabledAndVisibleWithItsAncestors)
{
	// The cases that fail differ from the first one in a single field, so a wrong result points at
	// that field. SelfHitTestInvisible and HitTestInvisible on the parent form a pair: the first
	// still lets the child be clicked, the second does not.
	const FClickCase Cases[] = {
		{"enabled and visible", true, EVisibility::Visible, true, EVisibility::Visible, true},
		{"parent ignores the pointer only for itself", true, EVisibility::Visible, true,
			EVisibility::SelfHitTestInvisible, true},
		{"button disabled", false, EVisibility::Visible, true, EVisibility::Visible, false},
		{"parent disabled", true, EVisibility::Visible, false, EVisibility::Visible, false},
		{"button collapsed", true, EVisibility::Collapsed, true, EVisibility::Visible, false},
		{"button hidden", true, EVisibility::Hidden, true, EVisibility::Visible, false},
		{"button seen but not clickable", true, EVisibility::HitTestInvisible, true, EVisibility::Visible, false},
		{"parent collapsed", true, EVisibility::Visible, true, EVisibility::Collapsed, false},
		{"parent lets no pointer through", true, EVisibility::Visible, true, EVisibility::HitTestInvisible, false},
	};
	for (const FClickCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		int32 Clicks = 0;
		TSharedPtr<SButton> Button;
		// clang-format off
		const TSharedRef<SWindow> Window = OpenWindow(
			SNew(SBox).IsEnabled(Case.bParentEnabled).Visibility(Case.ParentVisibility)
			[
				SAssignNew(Button, SButton)
				.Text(FText::FromString(TEXT("Go")))
				.IsEnabled(Case.bButtonEnabled)
				.Visibility(Case.ButtonVisibility)
				.OnClicked_Lambda([&Clicks]() { ++Clicks; return FReply::Handled(); })
			]);
		// clang-format on

		EXPECT_EQ(Driver.Click(Button.ToSharedRef()), Case.bExpectClick) << ToUtf8(Driver.DumpWindow(Window));
		// Must come before ClickButton, which clicks the same button again and would raise the
		// count to 2.
		EXPECT_EQ(Clicks, Case.bExpectClick ? 1 : 0);
		EXPECT_EQ(Driver.ClickButton(Window, TEXT("Go")), Case.bExpectClick);
		// Closes the window while Clicks, which the handler holds by reference, still exists, and
		// leaves no window behind for the next case.
		Window->DestroyWindowImmediately();
	}
}

TEST_F(FClickTest, FollowsABoundEnabledStateAsItChanges)
{
	bool bCanSend = false;
	int32 Clicks = 0;
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SBorder).IsEnabled_Lambda([&bCanSend]() { return bCanSend; })
		[
			SNew(SButton).Text(FText::FromString(TEXT("Send"))).OnClicked_Lambda([&Clicks]() { ++Clicks; return FReply::Handled(); })
		]);
	// clang-format on

	EXPECT_FALSE(Driver.ClickButton(Window, TEXT("Send")));
	// Changing the variable is enough: the border's enabled state is bound to it, and no setter or
	// refresh is called before the next click.
	bCanSend = true;
	EXPECT_TRUE(Driver.ClickButton(Window, TEXT("Send")));
	// One click and not two, so the attempt made while the border was disabled did not reach the
	// handler.
	EXPECT_EQ(Clicks, 1);
}

TEST_F(FClickTest, AClickMayRemoveTheButtonItReached)
{
	TSharedPtr<SVerticalBox> List;
	const TSharedRef<SWindow> Window = OpenWindow(SAssignNew(List, SVerticalBox));
	TWeakPtr<SButton> Weak;
	{
		// clang-format off
		const TSharedRef<SButton> Button = SNew(SButton).Text(FText::FromString(TEXT("Refresh"))).OnClicked_Lambda([&List]()
		{
			// Drops the list's hold on the button while that button's own handler is still
			// running. The click must therefore keep the button alive until the handler returns.
			List->ClearChildren();
			List->AddSlot()[SNew(STextBlock).Text(FText::FromString(TEXT("rebuilt")))];
			return FReply::Handled();
		});
		// clang-format on
		List->AddSlot()[Button];
		// Weak takes over as the strong local pointer leaves scope, so the check after the click
		// shows whether anyone else still holds the button.
		Weak = Button;
	}

	EXPECT_TRUE(Driver.ClickButton(Window, TEXT("Refresh")));
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_TRUE(Driver.FindWithText(Window, TEXT("rebuilt")).IsValid());
}

TEST_F(FClickTest, AModalWindowTakesAllInput)
{
	int32 Clicks = 0;
	const TSharedRef<SWindow> Main = OpenWindow(SNew(SButton)
			.Text(FText::FromString(TEXT("Behind")))
			.OnClicked_Lambda([&Clicks]()
	{
		++Clicks;
		return FReply::Handled();
	}));
	// Both flags start as the opposite of what is expected, so the test fails if the callback is
	// not run at all.
	bool bClickedBehind = true;
	bool bClickedInside = false;
	// Has to be set up before AddModalWindow, because the callback does its work during that call
	// and the dialog is already closed when the call returns.
	Driver.ExpectModalWindow([&](const TSharedRef<SWindow>& Modal)
	{
		bClickedBehind = Driver.ClickButton(Main, TEXT("Behind"));
		bClickedInside = Driver.ClickButton(Modal, TEXT("Close"));
	});
	// Declared ahead of SAssignNew so that the Close handler can capture it by reference; it is
	// filled by the time anyone clicks.
	TSharedPtr<SWindow> Dialog;
	// clang-format off
	SAssignNew(Dialog, SWindow).Title(FText::FromString(TEXT("Dialog")))
	[
		SNew(SButton).Text(FText::FromString(TEXT("Close"))).OnClicked_Lambda([&Dialog]() { Dialog->RequestDestroyWindow(); return FReply::Handled(); })
	];
	// clang-format on
	FSlateApplication::Get().AddModalWindow(Dialog.ToSharedRef(), Main);

	EXPECT_FALSE(bClickedBehind);
	EXPECT_TRUE(bClickedInside);
	EXPECT_FALSE(Driver.IsOpen(Dialog.ToSharedRef()));
	// The button that was out of reach a moment ago works again once the dialog is gone. The count
	// of 1 below belongs to this click.
	EXPECT_TRUE(Driver.ClickButton(Main, TEXT("Behind")));
	EXPECT_EQ(Clicks, 1);
	EXPECT_TRUE(Driver.TakeProblems().IsEmpty());
}

// Compares a check box that holds its own state with one whose state is bound. The first changes
// when clicked, while the second reports the wished state and goes on showing what its binding
// returns.
TEST_F(FClickTest, CheckBoxTogglesItsOwnStateOrReportsToItsBinding)
{
	ECheckBoxState Owned = ECheckBoxState::Undetermined;
	TArray<ECheckBoxState> Reported;
	TSharedPtr<SCheckBox> Free;
	TSharedPtr<SCheckBox> Bound;
	// clang-format off
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()[SAssignNew(Free, SCheckBox).IsChecked(ECheckBoxState::Checked)]
		+ SVerticalBox::Slot()
		[
			SAssignNew(Bound, SCheckBox)
			.IsChecked_Lambda([&Owned]() { return Owned; })
			.OnCheckStateChanged_Lambda([&Reported](ECheckBoxState NewState) { Reported.Add(NewState); })
		]);
	// clang-format on

	EXPECT_TRUE(Driver.Click(Free.ToSharedRef()));
	EXPECT_EQ(Free->GetCheckedState(), ECheckBoxState::Unchecked);
	EXPECT_TRUE(Driver.Click(Bound.ToSharedRef()));
	// The handler records the new state but does not write it to Owned, so the box still reads
	// Undetermined. The reported value shows that a click on Undetermined asks for Checked.
	EXPECT_EQ(Bound->GetCheckedState(), ECheckBoxState::Undetermined);
	EXPECT_EQ(Reported, (TArray<ECheckBoxState>{ECheckBoxState::Checked}));

	Owned = ECheckBoxState::Checked;
	// The binding keeps answering Checked whatever is asked for, so the wanted state is not
	// reached and the driver returns false.
	EXPECT_FALSE(Driver.SetChecked(Bound.ToSharedRef(), ECheckBoxState::Unchecked));
	// Free was left Unchecked by the click above, so this is a real change, and it succeeds
	// because the box owns its state.
	EXPECT_TRUE(Driver.SetChecked(Free.ToSharedRef(), ECheckBoxState::Checked));
}
