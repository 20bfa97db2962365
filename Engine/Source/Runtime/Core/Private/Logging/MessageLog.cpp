/*
 * Delivers messages and notifications to the FMessageLogRecorder objects alive at that moment. A
 * recorder registers itself when constructed and leaves when destroyed, and one lock guards both
 * the list and the adding of entries. With no recorder alive, nothing is kept. Messages are lists
 * of tokens, turned into plain text on request.
 */
#include "Logging/MessageLog.h"

#include "Misc/ScopeLock.h"
#include "Testing/MessageLogRecorder.h"

namespace
{
	struct FMessageLogRecorders
	{
		FCriticalSection Lock;
		TArray<FMessageLogRecorder*> Recorders;
	};

	FMessageLogRecorders& GetRecorders()
	{
		static FMessageLogRecorders Recorders;
		return Recorders;
	}
}

TSharedRef<FTextToken> FTextToken::Create(const FText& InMessage)
{
	return MakeShared<FTextToken>(InMessage);
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::Create(EMessageSeverity::Type InSeverity, const FText& InMessageText)
{
	TSharedRef<FTokenizedMessage> Message = MakeShared<FTokenizedMessage>(InSeverity);
	if (!InMessageText.IsEmpty())
	{
		Message->AddText(InMessageText);
	}
	return Message;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::AddToken(const TSharedRef<IMessageToken>& InToken)
{
	Tokens.Add(InToken);
	// Returning the message lets calls be chained. AsShared needs an object already owned by a
	// shared reference, as Create provides.
	return AsShared();
}

FText FTokenizedMessage::ToText() const
{
	FString Joined;
	for (const TSharedRef<IMessageToken>& Token : Tokens)
	{
		// The space depends on the text so far, not on the token's place: "a" and "b" give "a b",
		// while empty tokens at the start add nothing.
		Joined += (Joined.IsEmpty() ? TEXT("") : TEXT(" ")) + Token->ToText().ToString();
	}
	return FText::FromString(Joined);
}

FMessageLog::FMessageLog(const FName& InLogName) : LogName(InLogName)
{
}

const TSharedRef<FTokenizedMessage>& FMessageLog::AddMessage(const TSharedRef<FTokenizedMessage>& InMessage)
{
	FMessageLogRecorders& Recorders = GetRecorders();
	FScopeLock ScopeLock(&Recorders.Lock);
	for (FMessageLogRecorder* Recorder : Recorders.Recorders)
	{
		Recorder->Messages.Add({LogName, InMessage});
	}
	return InMessage;
}

TSharedRef<FTokenizedMessage> FMessageLog::Message(EMessageSeverity::Type InSeverity, const FText& InMessage)
{
	// AddMessage returns a reference to the temporary made by Create, which lives until the return
	// value has been copied from it.
	return AddMessage(FTokenizedMessage::Create(InSeverity, InMessage));
}

void FMessageLog::Notify(const FText& InMessage, EMessageSeverity::Type InSeverityFilter, bool bForce)
{
	FMessageLogRecorders& Recorders = GetRecorders();
	FScopeLock ScopeLock(&Recorders.Lock);
	for (FMessageLogRecorder* Recorder : Recorders.Recorders)
	{
		// The severity filter and bForce are recorded as given and filter nothing here.
		Recorder->Notifications.Add({LogName, InMessage, InSeverityFilter, bForce});
	}
}

FMessageLogRecorder::FMessageLogRecorder()
{
	FMessageLogRecorders& Recorders = GetRecorders();
	FScopeLock ScopeLock(&Recorders.Lock);
	// The list holds a plain pointer, which the destructor must take out before the recorder is
	// gone.
	Recorders.Recorders.Add(this);
}

FMessageLogRecorder::~FMessageLogRecorder()
{
	FMessageLogRecorders& Recorders = GetRecorders();
	FScopeLock ScopeLock(&Recorders.Lock);
	// Writers hold the same lock while adding entries, so after this no other thread is still
	// writing to this recorder.
	Recorders.Recorders.Remove(this);
}
