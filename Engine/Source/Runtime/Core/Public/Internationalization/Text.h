/*
 * Carries user-visible strings and builds them from plain strings, numbers and patterns. Values
 * meant for a pattern are turned into texts first, gathered by position or by name, and then
 * handed to the Format overload for that container. A localisation identity can travel beside the
 * characters; it is attached when a localisable text is created and read back through the
 * inspector class. The macros at the end are the short way to write literals with or without such
 * an identity.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

#include <initializer_list>

// Choices for AsNumber and AsPercent. The setters store what they are given, so keeping the
// minimum fraction digits at or below the maximum is up to the caller.
struct CORE_API FNumberFormattingOptions
{
	bool UseGrouping = true;
	int32 MinimumIntegralDigits = 1;
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	FNumberFormattingOptions& SetUseGrouping(bool bValue)
	{
		UseGrouping = bValue;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value)
	{
		MinimumIntegralDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value)
	{
		MinimumFractionalDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value)
	{
		MaximumFractionalDigits = Value;
		return *this;
	}
	// Chaining on the temporary works because the setter returns a reference to it, and returning
	// by value copies it before it is destroyed.
	static FNumberFormattingOptions DefaultNoGrouping() { return FNumberFormattingOptions().SetUseGrouping(false); }
};

// Declared ahead because FText's signatures name these containers, while the class itself stores
// an FText by value and so can only be defined after it.
class FFormatArgumentValue;
typedef TMap<FString, FFormatArgumentValue> FFormatNamedArguments;
typedef TArray<FFormatArgumentValue> FFormatOrderedArguments;

/**
 * Text shown to the user. This stand-in has one culture, so a text shows its source string; a localisable text also
 * keeps the namespace and key it is localised under.
 */
class CORE_API FText
{
public:
	FText() = default;

	static const FText& GetEmpty();
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String) { return FromString(String); }
	// Returns the text as it is, so a localisable one keeps its namespace and key.
	static FText AsCultureInvariant(const FText& Text) { return Text; }
	static FText AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* String)
	{
		FText Result = FromString(String);
		Result.Identity = FIdentity{Namespace, Key};
		return Result;
	}

	static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr)
	{
		return AsNumber(static_cast<int64>(Value), Options);
	}
	// Widening to int64 keeps the full uint32 range: 4294967295 stays positive, where a cast to
	// int32 would give -1.
	static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr)
	{
		return AsNumber(static_cast<int64>(Value), Options);
	}
	static FText AsNumber(uint64 Value, const FNumberFormattingOptions* Options = nullptr)
	{
		return AsNumber(static_cast<int64>(Value), Options);
	}
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr)
	{
		return AsNumber(static_cast<double>(Value), Options);
	}
	static FText AsPercent(double Value, const FNumberFormattingOptions* Options = nullptr);

	// "{0}" and "{Name}" are replaced by the matching argument; a backtick escapes the next brace.
	static FText Format(const FText& Pattern, const FFormatNamedArguments& Arguments);
	static FText Format(const FText& Pattern, const FFormatOrderedArguments& Arguments);
	// Takes part only when every argument can become an FFormatArgumentValue. Without that
	// condition a non-const named or ordered container would match ArgTypes&& better than the
	// const reference overloads above, and would be taken for a single argument.
	template <typename... ArgTypes,
		typename = std::enable_if_t<(std::is_constructible_v<FFormatArgumentValue, ArgTypes> && ...)>>
	static FText Format(const FText& Pattern, ArgTypes&&... Args);
	template <typename... ArgTypes>
	static FText FormatOrdered(const FText& Pattern, ArgTypes&&... Args)
	{
		return Format(Pattern, Forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	static FText FormatNamed(const FText& Pattern, ArgTypes&&... Args);
	static FText Join(const FText& Delimiter, const TArray<FText>& Texts);

	// The reference points into this text and must not outlive it; BuildSourceString returns a
	// copy instead.
	const FString& ToString() const { return Source; }
	FString BuildSourceString() const { return Source; }
	bool IsEmpty() const { return Source.IsEmpty(); }
	bool IsEmptyOrWhitespace() const { return Source.TrimStartAndEnd().IsEmpty(); }
	bool IsNumeric() const { return Source.IsNumeric(); }
	// Compares the characters only: two texts with different keys but the same string are equal.
	bool EqualTo(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::CaseSensitive); }
	bool EqualToCaseIgnored(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::IgnoreCase); }
	bool IdenticalTo(const FText& Other) const { return EqualTo(Other); }
	// The result goes through FromString, so it does not carry over the namespace and key of this
	// text.
	FText ToUpper() const { return FromString(Source.ToUpper()); }
	FText ToLower() const { return FromString(Source.ToLower()); }
	static FText TrimPrecedingAndTrailing(const FText& Text) { return FromString(Text.Source.TrimStartAndEnd()); }

private:
	friend class FTextInspector;

	struct FIdentity
	{
		FString Namespace;
		FString Key;
	};

	FString Source;
	// Namespace and key are set together or not at all, so one check tells whether the text is
	// localisable.
	TOptional<FIdentity> Identity;
};

/** What a text is made of beyond what it shows. */
class CORE_API FTextInspector
{
public:
	// Unset for a text that is not localisable (made from a string, a number or a format).
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);

private:
	FTextInspector() = delete;
};

// One argument of a pattern, converted to text on construction. Numbers use the default formatting
// options; to choose digits or grouping, pass the result of FText::AsNumber with options instead.
// The constructors are implicit, so callers can hand over plain numbers and texts.
class CORE_API FFormatArgumentValue
{
public:
	FFormatArgumentValue() = default;
	FFormatArgumentValue(const FText& Value) : Text(Value) {}
	FFormatArgumentValue(int32 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(uint32 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(int64 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(uint64 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(float Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(double Value) : Text(FText::AsNumber(Value)) {}

	const FText& ToText() const { return Text; }
	FString ToFormattedString() const { return Text.ToString(); }

private:
	FText Text;
};

typedef FText FTextFormat;

// Wraps the arguments in call order, so with Format(Pattern, 3, Name) the "{0}" becomes the text
// of 3 and "{1}" becomes Name.
template <typename... ArgTypes, typename>
FText FText::Format(const FText& Pattern, ArgTypes&&... Args)
{
	const FFormatOrderedArguments Ordered = {FFormatArgumentValue(Forward<ArgTypes>(Args))...};
	return Format(Pattern, Ordered);
}

template <typename... ArgTypes>
FText FText::FormatNamed(const FText& Pattern, ArgTypes&&... Args)
{
	FFormatNamedArguments Named;
	const FString* PendingName = nullptr;
	FString NameStorage;
	auto Visit = [&](auto&& Arg)
	{
		if (PendingName == nullptr)
		{
			NameStorage = FString(Arg);
			PendingName = &NameStorage;
			return;
		}
		Named.Add(*PendingName, FFormatArgumentValue(Arg));
		PendingName = nullptr;
	};
	(Visit(Forward<ArgTypes>(Args)), ...);
	return Format(Pattern, Named);
}

// Ignores namespace and key, in step with EqualTo: texts with the same characters hash alike.
inline uint32 GetTypeHash(const FText& Text)
{
	return GetTypeHash(Text.ToString());
}
inline FString LexToString(const FText& Text)
{
	return Text.ToString();
}

// LOCTEXT_NAMESPACE is looked up where the macro is used, so it must be defined there as a string
// literal. All arguments must be literals too, because TEXT pastes a u prefix onto them.
#define LOCTEXT(InKey, InTextLiteral) \
	FText::AsLocalizable_Advanced(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) \
	FText::AsLocalizable_Advanced(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
