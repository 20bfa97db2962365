#pragma once

#include "CoreTypes.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/NameTypes.h"

/**
 * Adds messages to one of the editor's named message logs ("AssetCheck", "PIE", ...) and shows the log's notification.
 * Here the messages and notifications go to the recorders of Testing/MessageLogRecorder.h (and nowhere else).
 */
class CORE_API FMessageLog
{
public:
	explicit FMessageLog(const FName& InLogName);

	const TSharedRef<FTokenizedMessage>& AddMessage(const TSharedRef<FTokenizedMessage>& InMessage);
	TSharedRef<FTokenizedMessage> Message(EMessageSeverity::Type InSeverity, const FText& InMessage = FText());
	TSharedRef<FTokenizedMessage> Error(const FText& InMessage = FText())
	{
		return Message(EMessageSeverity::Error, InMessage);
	}
	TSharedRef<FTokenizedMessage> PerformanceWarning(const FText& InMessage = FText())
	{
		return Message(EMessageSeverity::PerformanceWarning, InMessage);
	}
	TSharedRef<FTokenizedMessage> Warning(const FText& InMessage = FText())
	{
		return Message(EMessageSeverity::Warning, InMessage);
	}
	TSharedRef<FTokenizedMessage> Info(const FText& InMessage = FText())
	{
		return Message(EMessageSeverity::Info, InMessage);
	}
	// Shows the log's notification with InMessage when a message at least as severe as InSeverityFilter was added, or always with bForce.
	void Notify(const FText& InMessage = FText(), EMessageSeverity::Type InSeverityFilter = EMessageSeverity::Info,
		bool bForce = false);

private:
	FName LogName;
};
