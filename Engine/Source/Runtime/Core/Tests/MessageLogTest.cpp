/*
 * Checks that log messages and notifications reach each FMessageLogRecorder alive when they are
 * sent. Two recorders with nested lifetimes show who receives what.
 */
#include "Logging/MessageLog.h"
#include "Testing/MessageLogRecorder.h"

#include <gtest/gtest.h>

TEST(MessageLogTest, MessagesAndNotificationsReachEveryLiveRecorder)
{
	// Sent before a recorder exists, so it must not appear later: recorders don't replay earlier
	// messages.
	FMessageLog(TEXT("AssetCheck")).Warning(FText::FromString(TEXT("before")));
	FMessageLogRecorder Recorder;
	{
		FMessageLogRecorder Inner;
		FMessageLog Log(TEXT("AssetCheck"));
		Log.Warning()
			->AddToken(FTextToken::Create(FText::FromString(TEXT("first"))))
			->AddText(FText::FromString(TEXT("second")));
		Log.Notify(FText::FromString(TEXT("shown")), EMessageSeverity::Warning, true);
		EXPECT_EQ(Inner.Messages.Num(), 1);
	}
	// Inner is gone by now, so this second message reaches just the outer recorder.
	FMessageLog(TEXT("PIE")).Error(FText::FromString(TEXT("other log")));

	ASSERT_EQ(Recorder.Messages.Num(), 2);
	EXPECT_EQ(Recorder.Messages[0].LogName, FName(TEXT("AssetCheck")));
	EXPECT_EQ(Recorder.Messages[0].Message->GetSeverity(), EMessageSeverity::Warning);
	// The text joins the two tokens with a space.
	EXPECT_EQ(Recorder.Messages[0].Message->ToText().ToString(), FString(TEXT("first second")));
	EXPECT_EQ(Recorder.Messages[1].Message->GetMessageTokens().Num(), 1);
	ASSERT_EQ(Recorder.Notifications.Num(), 1);
	EXPECT_EQ(Recorder.Notifications[0].Text.ToString(), FString(TEXT("shown")));
	EXPECT_TRUE(Recorder.Notifications[0].bForce);
}
