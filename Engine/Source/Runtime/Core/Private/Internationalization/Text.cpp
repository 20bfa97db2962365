/*
 * Builds texts from strings, numbers and patterns. The number functions reduce a value to a sign,
 * integral digits and fractional digits, and FormatNumber pads, groups and joins these. Both
 * Format overloads share one pattern scanner and differ in how they look up an argument, by name
 * or by index. Results are made with FromString, which fills in the source string and sets no
 * identity.
 */
#include "Internationalization/Text.h"

#include <cmath>
#include <cstdio>

namespace
{
	FString GroupDigits(const FString& Digits)
	{
		FString Result;
		const int32 Count = Digits.Len();
		for (int32 i = 0; i < Count; ++i)
		{
			// A comma goes in wherever the digits left are a multiple of three: in 1234567 that is
			// 6 at index 1 and 3 at index 4, giving 1,234,567.
			if (i > 0 && (Count - i) % 3 == 0)
			{
				Result.AppendChar(',');
			}
			Result.AppendChar(Digits[i]);
		}
		return Result;
	}

	FString FormatNumber(bool bNegative, const FString& IntegralDigits, const FString& FractionalDigits,
		const FNumberFormattingOptions& Options)
	{
		FString Integral = IntegralDigits;
		// Padding comes before grouping, so the added zeros are grouped too: 7 with a minimum of 5
		// digits gives 00,007.
		while (Integral.Len() < Options.MinimumIntegralDigits)
		{
			Integral.InsertAt(0, '0');
		}
		FString Result = bNegative ? FString(TEXT("-")) : FString();
		Result += Options.UseGrouping ? GroupDigits(Integral) : Integral;
		if (!FractionalDigits.IsEmpty())
		{
			Result += TEXT(".");
			Result += FractionalDigits;
		}
		return Result;
	}
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

FText FText::FromString(const FString& String)
{
	FText Result;
	Result.Source = String;
	return Result;
}

FText FText::FromString(FString&& String)
{
	FText Result;
	Result.Source = MoveTemp(String);
	return Result;
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	return Text.Identity.IsSet() ? TOptional<FString>(Text.Identity.GetValue().Namespace) : TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return Text.Identity.IsSet() ? TOptional<FString>(Text.Identity.GetValue().Key) : TOptional<FString>();
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
	const FNumberFormattingOptions Effective = Options ? *Options : FNumberFormattingOptions();
	// Negating as unsigned also covers the lowest int64, whose magnitude 9223372036854775808 does
	// not fit in an int64.
	const uint64 Magnitude = Value < 0 ? 0ull - static_cast<uint64>(Value) : static_cast<uint64>(Value);
	// An integer has no fraction of its own, so the minimum is met with zeros: 5 with a minimum of
	// 2 gives 5.00.
	FString Fraction = FString::ChrN(Effective.MinimumFractionalDigits, '0');
	return FromString(FormatNumber(Value < 0, FString::Printf(TEXT("%llu"), Magnitude), Fraction, Effective));
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
	const FNumberFormattingOptions Effective = Options ? *Options : FNumberFormattingOptions();
	// Infinity and NaN have no digits to split or group.
	if (!std::isfinite(Value))
	{
		return FromString(FString::SanitizeFloat(Value));
	}
	// Rounds to the maximum number of fractional digits; the loop below then trims zeros down to
	// the minimum. With a maximum of 3 and a minimum of 1, 2.5 goes from "2.500" to "2.5".
	const FString Fixed = FString::Printf(TEXT("%.*f"), Effective.MaximumFractionalDigits, std::fabs(Value));
	// With a maximum of 0 there is no "." to split at, and the whole text is the integral part.
	FString Integral = Fixed;
	FString Fraction;
	Fixed.Split(TEXT("."), &Integral, &Fraction);
	while (Fraction.Len() > Effective.MinimumFractionalDigits && Fraction.EndsWith(TEXT("0")))
	{
		Fraction.LeftChopInline(1);
	}
	// A negative value that rounds to zero loses its sign: -0.0001 with three digits gives 0, not
	// -0.
	const bool bNegative = Value < 0 && (Integral != TEXT("0") || Fraction.Replace(TEXT("0"), TEXT("")).Len() > 0);
	return FromString(FormatNumber(bNegative, Integral, Fraction, Effective));
}

FText FText::AsPercent(double Value, const FNumberFormattingOptions* Options)
{
	// Scaling comes before rounding, so the options apply to the percentage itself: with one
	// fractional digit allowed, 0.256 gives 25.6%.
	return FromString(AsNumber(Value * 100.0, Options).ToString() + TEXT("%"));
}

namespace
{
	// Replaces each {name} in a single pass over the pattern. Inserted values are not scanned
	// again, so braces inside an argument stay as they are.
	template <typename LookupType>
	FText FormatWith(const FText& Pattern, const LookupType& Lookup)
	{
		const FString& Source = Pattern.ToString();
		FString Result;
		for (int32 i = 0; i < Source.Len(); ++i)
		{
			const TCHAR C = Source[i];
			// A backtick escapes only a brace or another backtick; before anything else, or at the
			// end, it is ordinary text.
			if (C == '`' && i + 1 < Source.Len()
				&& (Source[i + 1] == '{' || Source[i + 1] == '}' || Source[i + 1] == '`'))
			{
				Result.AppendChar(Source[++i]);
				continue;
			}
			if (C != '{')
			{
				Result.AppendChar(C);
				continue;
			}
			const int32 Close = Source.Find(TEXT("}"), ESearchCase::CaseSensitive, ESearchDir::FromStart, i + 1);
			// Without a closing brace there is no placeholder, so the rest is copied unchanged.
			if (Close == INDEX_NONE)
			{
				Result += Source.Mid(i);
				break;
			}
			const FString Name = Source.Mid(i + 1, Close - i - 1);
			const FFormatArgumentValue* Value = Lookup(Name);
			// An argument that was not given stays in the text as it was written.
			Result += Value ? Value->ToFormattedString() : Source.Mid(i, Close - i + 1);
			i = Close;
		}
		return FText::FromString(MoveTemp(Result));
	}
}

FText FText::Format(const FText& Pattern, const FFormatNamedArguments& Arguments)
{
	return FormatWith(Pattern, [&Arguments](const FString& Name) { return Arguments.Find(Name); });
}

FText FText::Format(const FText& Pattern, const FFormatOrderedArguments& Arguments)
{
	return FormatWith(Pattern, [&Arguments](const FString& Name) -> const FFormatArgumentValue*
	{
		int32 Index = INDEX_NONE;
		// A name that is not a number, or is out of range, gives null, which makes FormatWith keep
		// the placeholder.
		if (!LexTryParseString(Index, *Name) || !Arguments.IsValidIndex(Index))
		{
			return nullptr;
		}
		return &Arguments[Index];
	});
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Texts)
{
	return FromString(FString::JoinBy(Texts, *Delimiter.ToString(), [](const FText& Text) { return Text.ToString(); }));
}
