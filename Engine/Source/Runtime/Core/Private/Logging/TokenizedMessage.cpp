/*
 * Builds a message from a severity and a list of tokens, and flattens the tokens into one text.
 */
#include "Logging/TokenizedMessage.h"

TSharedRef<FTextToken> FTextToken::Create(const FText& InMessage)
{
	TSharedRef<FTextToken> Token = MakeShared<FTextToken>();
	Token->CachedText = InMessage;
	return Token;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::Create(EMessageSeverity::Type InSeverity, const FText& InMessageText)
{
	TSharedRef<FTokenizedMessage> Message = MakeShared<FTokenizedMessage>();
	Message->Severity = InSeverity;
	// An empty text adds no token, so the message starts with an empty list.
	if (!InMessageText.IsEmpty())
	{
		Message->AddToken(FTextToken::Create(InMessageText));
	}
	return Message;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::AddToken(const TSharedRef<IMessageToken>& InToken)
{
	MessageTokens.Add(InToken);
	return AsShared();
}

FText FTokenizedMessage::ToText() const
{
	FString Joined;
	for (const TSharedRef<IMessageToken>& Token : MessageTokens)
	{
		// No separator is added, so spacing must come from the tokens: "a" and "b" give "ab".
		Joined += Token->ToText().ToString();
	}
	return FText::FromString(Joined);
}
