// Stand-in only: records what FMessageLog receives while it lives.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/NameTypes.h"

// Keeps messages and notifications in two separate public arrays, each entry tagged with its log's
// name, so a test can read them directly from the live recorder.
struct FRecordedLogMessage
{
	FName LogName;
	// The shared reference is never null and keeps the message alive with the entry.
	TSharedRef<FTokenizedMessage> Message;
};

struct FRecordedLogNotification
{
	FName LogName;
	FText Text;
	EMessageSeverity::Type SeverityFilter;
	bool bForce;
};

class CORE_API FMessageLogRecorder
{
public:
	FMessageLogRecorder();
	~FMessageLogRecorder();
	FMessageLogRecorder(const FMessageLogRecorder&) = delete;
	FMessageLogRecorder& operator=(const FMessageLogRecorder&) = delete;

	TArray<FRecordedLogMessage> Messages;
	TArray<FRecordedLogNotification> Notifications;
};
