/*
 * Checks modal windows and message dialogs, which hold up their caller until someone answers. The
 * answer is therefore given to the driver first, as a callback or a queued reply, and the blocking
 * call is made afterwards. Results are looked at once that call has returned, including the
 * problems the driver noted on the way.
 */
#include "Misc/MessageDialog.h"
#include "SlateTestFixture.h"
#include "TestWidgets.h"
#include "Widgets/Input/SEditableTextBox.h"

namespace
{
	/** A settings dialog as tools make them: OK stores the typed path and closes, Cancel only closes. */
	TSharedRef<SWindow> MakePathDialog(FString& OutPath)
	{
		TSharedRef<SWindow> Dialog =
			SNew(SWindow).Title(FText::FromString(TEXT("Paths"))).SizingRule(ESizingRule::FixedSize);
		const TSharedRef<SEditableTextBox> PathBox =
			SNew(SEditableTextBox).HintText(FText::FromString(TEXT("Client path")));
		// The handlers are owned by buttons inside the dialog, so capturing the dialog strongly
		// would form a cycle and keep it alive for good.
		const TWeakPtr<SWindow> WeakDialog = Dialog;
		// clang-format off
		Dialog->SetContent(
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()[PathBox]
			+ SVerticalBox::Slot()
			[
				SNew(SButton).Text(FText::FromString(TEXT("OK"))).OnClicked_Lambda([&OutPath, PathBox, WeakDialog]()
				{
					// OutPath is captured by reference, so the caller's string must live as long
					// as the dialog can be clicked.
					OutPath = PathBox->GetText().ToString();
					WeakDialog.Pin()->RequestDestroyWindow();
					return FReply::Handled();
				})
			]
			+ SVerticalBox::Slot()
			[
				SNew(SButton).Text(FText::FromString(TEXT("Cancel"))).OnClicked_Lambda([WeakDialog]()
				{
					WeakDialog.Pin()->RequestDestroyWindow();
					return FReply::Handled();
				})
			]);
		// clang-format on
		return Dialog;
	}
}

class FModalTest : public FSlateTest
{
};

TEST_F(FModalTest, TheScriptedUserAnswersAndTheCallReturnsOnceTheWindowIsClosed)
{
	const TSharedRef<SWindow> Main = OpenWindow(SNew(SRequestPanel), TEXT("Main"));
	FString Path;
	TSharedPtr<SWindow> SeenParent;
	// Registered before AddModalWindow, which runs the callback and returns once the window is
	// closed.
	Driver.ExpectModalWindow([&](const TSharedRef<SWindow>& Modal)
	{
		SeenParent = Modal->GetParentWindow();
		// A failed ASSERT returns from this lambda, not from the test, so the checks after
		// AddModalWindow still run.
		ASSERT_TRUE(Modal->IsModalWindow());
		ASSERT_TRUE(Driver.Type(Driver.FindByType<SEditableTextBox>(Modal).ToSharedRef(), TEXT("D:/Client")));
		ASSERT_TRUE(Driver.ClickButton(Modal, TEXT("OK")));
	});
	const TSharedRef<SWindow> Dialog = MakePathDialog(Path);
	FSlateApplication::Get().AddModalWindow(Dialog, Main);

	EXPECT_FALSE(Driver.IsOpen(Dialog));
	EXPECT_EQ(SeenParent, Main.ToSharedPtr());
	EXPECT_TRUE(Path.Equals(TEXT("D:/Client")));
	EXPECT_TRUE(Driver.TakeProblems().IsEmpty());
}

TEST_F(FModalTest, AnUnexpectedOrAbandonedModalWindowIsClosedAndReported)
{
	FString Path = TEXT("unchanged");
	// No callback has been registered, so this window produces the first problem, "nothing to
	// answer".
	FSlateApplication::Get().AddModalWindow(MakePathDialog(Path), nullptr);
	// This callback does run but leaves the window open, which gives the second problem, "left
	// open".
	Driver.ExpectModalWindow([](const TSharedRef<SWindow>&) {});
	const TSharedRef<SWindow> Abandoned = MakePathDialog(Path);
	FSlateApplication::Get().AddModalWindow(Abandoned, nullptr);

	EXPECT_FALSE(Driver.IsOpen(Abandoned));
	// Neither dialog was closed through OK, so the handler that stores the path must not have run.
	EXPECT_TRUE(Path.Equals(TEXT("unchanged")));
	const TArray<FString> Problems = Driver.TakeProblems();
	ASSERT_EQ(Problems.Num(), 2);
	EXPECT_TRUE(Problems[0].Contains(TEXT("nothing to answer")));
	EXPECT_TRUE(Problems[1].Contains(TEXT("left open")));
	// Taking the problems also clears them, so a second call finds none.
	EXPECT_TRUE(Driver.TakeProblems().IsEmpty());
}

TEST_F(FModalTest, MessageDialogsTakeTheAnswersGivenThroughTheDriver)
{
	FScopedMessageDialogScript Script;
	// Answers are used in the order they are given: Yes goes to the first dialog and No to the
	// second.
	Driver.AnswerNextMessageDialog(EAppReturnType::Yes);
	Driver.AnswerNextMessageDialog(EAppReturnType::No);

	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(TEXT("Close and cancel?"))),
		EAppReturnType::Yes);
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(TEXT("Overwrite?"))), EAppReturnType::No);
	const TArray<FShownMessageDialog> Shown = Driver.GetShownMessageDialogs();
	// Asserted because the next lines read Shown[0] and Shown[1].
	ASSERT_EQ(Shown.Num(), 2);
	EXPECT_TRUE(Shown[0].Message.ToString().Equals(TEXT("Close and cancel?")));
	EXPECT_TRUE(Shown[1].bScripted);
}
