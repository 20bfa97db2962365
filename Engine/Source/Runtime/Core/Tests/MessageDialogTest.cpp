/*
 * Tests message dialogs that are answered by a script instead of a user.
 * FScopedMessageDialogScript queues answers for its lifetime, FMessageDialog::Open takes them in
 * order, and FMessageDialogScript exposes what was shown. Once the queue is empty, a dialog gets a
 * default answer, and a strict script also counts and logs it as an error. FErrorCapture listens
 * to the log to observe that.
 */
#include "CoreMinimal.h"
#include "Misc/MessageDialog.h"
#include "Misc/MessageDialogScript.h"

#include "CoreTestText.h"

#include <gtest/gtest.h>

namespace
{
	// Collects error messages while it exists. It must unregister in its destructor, or the
	// redirector would keep a pointer to a dead object.
	class FErrorCapture : public FOutputDevice
	{
	public:
		FErrorCapture() { FOutputDeviceRedirector::Get()->AddOutputDevice(this); }
		~FErrorCapture() override { FOutputDeviceRedirector::Get()->RemoveOutputDevice(this); }

		void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			// Lower verbosity values are more severe, so this keeps errors and fatal messages and
			// drops warnings and the rest.
			if (Verbosity <= ELogVerbosity::Error)
			{
				Errors.Add(Message);
			}
		}

		TArray<FString> Errors;
	};
}

TEST(FMessageDialog, AnswersInScriptOrderAndRecordsEveryDialog)
{
	const FScopedMessageDialogScript Script({EAppReturnType::Yes, EAppReturnType::Cancel});
	EXPECT_EQ(FMessageDialogScript::GetNumPendingAnswers(), 2);

	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(TEXT("删除服务器上的存档「A」？"))),
		EAppReturnType::Yes);
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNoCancel, FText::FromString(TEXT("Overwrite?")),
				  FText::FromString(TEXT("Upload"))),
		EAppReturnType::Cancel);

	EXPECT_EQ(FMessageDialogScript::GetNumPendingAnswers(), 0);
	EXPECT_EQ(FMessageDialogScript::GetNumUnexpected(), 0);
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	// An assertion rather than an expectation, because the lines below index both entries.
	ASSERT_EQ(Shown.Num(), 2);
	EXPECT_EQ(Shown[0].Type, EAppMsgType::YesNo);
	EXPECT_EQ(ToUtf8(Shown[0].Message.ToString()), "删除服务器上的存档「A」？");
	EXPECT_TRUE(Shown[0].Title.IsEmpty());
	EXPECT_EQ(Shown[0].Answer, EAppReturnType::Yes);
	EXPECT_TRUE(Shown[0].bScripted);
	EXPECT_EQ(Shown[1].Type, EAppMsgType::YesNoCancel);
	EXPECT_EQ(ToUtf8(Shown[1].Title.ToString()), "Upload");
	EXPECT_EQ(Shown[1].Answer, EAppReturnType::Cancel);
}

TEST(FMessageDialog, UnscriptedDialogsGetTheDefaultAnswerOfTheirType)
{
	// The second argument turns strictness off, so the empty script lets dialogs through without
	// counting them as unexpected.
	const FScopedMessageDialogScript Script({}, false);
	const struct
	{
		EAppMsgType::Type Type;
		EAppReturnType::Type Expected;
	} Cases[] = {
		{EAppMsgType::Ok, EAppReturnType::Ok},
		{EAppMsgType::YesNo, EAppReturnType::No},
		{EAppMsgType::OkCancel, EAppReturnType::Cancel},
		{EAppMsgType::YesNoCancel, EAppReturnType::Cancel},
		{EAppMsgType::CancelRetryContinue, EAppReturnType::Cancel},
		{EAppMsgType::YesNoYesAllNoAll, EAppReturnType::No},
		{EAppMsgType::YesNoYesAllNoAllCancel, EAppReturnType::Cancel},
		{EAppMsgType::YesNoYesAll, EAppReturnType::No},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FMessageDialog::Open(Case.Type, FText::FromString(TEXT("?"))), Case.Expected)
			<< TCHAR_TO_UTF8(LexToString(Case.Type));
	}
	// A default passed by the caller wins over the one for the type, which would be No.
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, EAppReturnType::Yes, FText::FromString(TEXT("?"))),
		EAppReturnType::Yes);
	EXPECT_EQ(FMessageDialogScript::GetNumUnexpected(), 0);
	EXPECT_FALSE(FMessageDialogScript::GetShown()[0].bScripted);
}

TEST(FMessageDialog, StrictScriptFlagsAnUnexpectedDialogAsAnError)
{
	// Declared outside the block so that it listens for the whole life of the script.
	FErrorCapture Capture;
	{
		const FScopedMessageDialogScript Script({EAppReturnType::Ok});
		EXPECT_EQ(FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(TEXT("Expected"))), EAppReturnType::Ok);
		EXPECT_TRUE(Capture.Errors.IsEmpty());

		// The one queued answer is used up, so this dialog falls back to No and raises the error.
		EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(TEXT("Surprise")),
					  FText::FromString(TEXT("Title"))),
			EAppReturnType::No);
		EXPECT_EQ(FMessageDialogScript::GetNumUnexpected(), 1);
		ASSERT_EQ(Capture.Errors.Num(), 1);
		EXPECT_TRUE(Capture.Errors[0].Contains(TEXT("Surprise")));
		EXPECT_EQ(FMessageDialogScript::GetShown().Num(), 2);
	}
	// Leaving the scope clears the count and the record, so nothing leaks into the next test.
	EXPECT_EQ(FMessageDialogScript::GetNumUnexpected(), 0);
	EXPECT_TRUE(FMessageDialogScript::GetShown().IsEmpty());
}
