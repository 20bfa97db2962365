#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Internationalization/Text.h"
#include "Templates/SharedPointer.h"

namespace EMessageSeverity
{
	enum Type : int32
	{
		Error = 1,
		PerformanceWarning = 2,
		Warning = 3,
		Info = 4,
	};
}

enum class EMessageToken : uint8
{
	Action,
	Actor,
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

/** One piece of a message of a message log: a text, a link to an object, ... */
class CORE_API IMessageToken
{
public:
	virtual ~IMessageToken() = default;
	virtual EMessageToken GetType() const = 0;
	virtual const FText& ToText() const { return CachedText; }

protected:
	FText CachedText;
};

class CORE_API FTextToken : public IMessageToken
{
public:
	static TSharedRef<FTextToken> Create(const FText& InMessage);
	virtual EMessageToken GetType() const override { return EMessageToken::Text; }

	explicit FTextToken(const FText& InMessage) { CachedText = InMessage; }
};

/** A message of a message log: a severity and its tokens in order. */
class CORE_API FTokenizedMessage : public TSharedFromThis<FTokenizedMessage>
{
public:
	static TSharedRef<FTokenizedMessage> Create(EMessageSeverity::Type InSeverity,
		const FText& InMessageText = FText());

	TSharedRef<FTokenizedMessage> AddToken(const TSharedRef<IMessageToken>& InToken);
	TSharedRef<FTokenizedMessage> AddText(const FText& InText) { return AddToken(FTextToken::Create(InText)); }
	EMessageSeverity::Type GetSeverity() const { return Severity; }
	const TArray<TSharedRef<IMessageToken>>& GetMessageTokens() const { return Tokens; }
	// The tokens' texts joined by blanks.
	FText ToText() const;

	explicit FTokenizedMessage(EMessageSeverity::Type InSeverity) : Severity(InSeverity) {}

private:
	EMessageSeverity::Type Severity;
	TArray<TSharedRef<IMessageToken>> Tokens;
};
