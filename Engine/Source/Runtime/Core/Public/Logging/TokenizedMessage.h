// A message made of tokens (text, links to objects), as the message log and the compiler results log show it.
#pragma once

#include "CoreMinimal.h"

namespace EMessageSeverity
{
	enum Type : uint8
	{
		Error = 1,
		PerformanceWarning = 2,
		Warning = 3,
		Info = 4,
	};
}

namespace EMessageToken
{
	enum Type : uint8
	{
		Action,
		AssetName,
		Documentation,
		Image,
		Object,
		Severity,
		Text,
		Tutorial,
		URL,
		EdGraph,
		DynamicText,
		Fix,
	};
}

/** One piece of a message. */
class CORE_API IMessageToken : public TSharedFromThis<IMessageToken>
{
public:
	virtual ~IMessageToken() = default;
	virtual EMessageToken::Type GetType() const = 0;
	virtual const FText& ToText() const { return CachedText; }

protected:
	FText CachedText;
};

/** Plain text. */
class CORE_API FTextToken : public IMessageToken
{
public:
	static TSharedRef<FTextToken> Create(const FText& InMessage);
	virtual EMessageToken::Type GetType() const override { return EMessageToken::Text; }
};

/** A message: a severity and its tokens in order. */
class CORE_API FTokenizedMessage : public TSharedFromThis<FTokenizedMessage>
{
public:
	static TSharedRef<FTokenizedMessage> Create(EMessageSeverity::Type InSeverity,
		const FText& InMessageText = FText());

	TSharedRef<FTokenizedMessage> AddToken(const TSharedRef<IMessageToken>& InToken);
	const TArray<TSharedRef<IMessageToken>>& GetMessageTokens() const { return MessageTokens; }
	EMessageSeverity::Type GetSeverity() const { return Severity; }
	void SetSeverity(const EMessageSeverity::Type InSeverity) { Severity = InSeverity; }
	/** The tokens' texts joined, as one line. */
	FText ToText() const;

private:
	EMessageSeverity::Type Severity = EMessageSeverity::Info;
	TArray<TSharedRef<IMessageToken>> MessageTokens;
};
