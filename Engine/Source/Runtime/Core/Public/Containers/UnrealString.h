/*
 * Implements the owning, mutable string on top of std::u16string, together with its formatting and
 * its conversions to and from values. Most pointer overloads turn null into empty text, and the
 * slicing methods share Clamp, so counts outside the string are cut to fit. Printf wraps each
 * argument in a tagged FPrintfArg and hands the array to FormatPrintf. The comparison operators
 * ignore case while Compare and Equals respect it by default, so the choice between them matters.
 * The LexToString and LexFromString overloads give generic code one name for every supported type.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/StringView.h"
#include "Misc/CString.h"

#include <string>
#include <type_traits>

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

// One argument of FString::Printf, captured with its kind so that the formatter can check it against the
// conversion that consumes it.
struct FPrintfArg
{
	enum class EKind : uint8
	{
		Signed,
		Unsigned,
		Double,
		WideString,
		AnsiString,
		Pointer,
		Char,
	};

	// Tells which union member was written. Char has no member of its own and uses Unsigned.
	EKind Kind;
	union
	{
		int64 Signed;
		uint64 Unsigned;
		double Double;
		const TCHAR* WideString;
		const ANSICHAR* AnsiString;
		const void* Pointer;
	};

	// Only the pointer is kept, so the characters must stay alive until formatting has finished.
	FPrintfArg(const TCHAR* Value) : Kind(EKind::WideString), WideString(Value) {}
	FPrintfArg(TCHAR* Value) : Kind(EKind::WideString), WideString(Value) {}
	FPrintfArg(const ANSICHAR* Value) : Kind(EKind::AnsiString), AnsiString(Value) {}
	FPrintfArg(ANSICHAR* Value) : Kind(EKind::AnsiString), AnsiString(Value) {}
	FPrintfArg(TCHAR Value) : Kind(EKind::Char), Unsigned(Value) {}
	// Going through uint8 avoids sign extension: a char holding -23 is stored as 233, not as a
	// huge 64-bit number.
	FPrintfArg(ANSICHAR Value) : Kind(EKind::Char), Unsigned(static_cast<uint8>(Value)) {}
	// As a non-template overload this wins over the integer templates, so a bool arrives as a
	// signed 1 or 0.
	FPrintfArg(bool Value) : Kind(EKind::Signed), Signed(Value ? 1 : 0) {}
	FPrintfArg(float Value) : Kind(EKind::Double), Double(Value) {}
	FPrintfArg(double Value) : Kind(EKind::Double), Double(Value) {}
	FPrintfArg(long double Value) : Kind(EKind::Double), Double(static_cast<double>(Value)) {}
	FPrintfArg(std::nullptr_t) : Kind(EKind::Pointer), Pointer(nullptr) {}

	// Widens every signed integer type to int64, so the original width is not recorded. The next
	// overload does the same for unsigned types.
	template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
	FPrintfArg(T Value) : Kind(EKind::Signed), Signed(Value)
	{
	}

	template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
	FPrintfArg(T Value) : Kind(EKind::Unsigned), Unsigned(Value)
	{
	}

	// Forwards to the constructor for the underlying type: an enum based on uint8 is captured as
	// Unsigned, one based on int32 as Signed.
	template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
	FPrintfArg(T Value) : FPrintfArg(static_cast<std::underlying_type_t<T>>(Value))
	{
	}

	// Character pointers are excluded so that text keeps its string kind; other object pointers
	// are captured as plain addresses.
	template <typename T,
		std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, TCHAR> && !std::is_same_v<std::remove_cv_t<T>, ANSICHAR>,
			int> = 0>
	FPrintfArg(T* Value) : Kind(EKind::Pointer), Pointer(Value)
	{
	}
};

class FString;

namespace UE::String::Private
{
	// NumArgs counts only the real arguments; Printf places one extra entry after them.
	CORE_API FString FormatPrintf(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs);
}

class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	// Null gives an empty string.
	FString(const TCHAR* Str) : Data(Str ? Str : u"") {}
	FString(const ANSICHAR* Str);
	UE_DEPRECATED(5.4, "Use FString::ConstructFromPtrSize")
	FString(int32 Count, const TCHAR* Str) : Data(Str, Count > 0 ? Count : 0) {}
	UE_DEPRECATED(5.4, "Convert with FUTF8ToTCHAR, then use FString::ConstructFromPtrSize")
	FString(int32 Count, const ANSICHAR* Str);
	// Copies by length, since a view need not be terminated.
	explicit FString(FStringView View) : Data(View.GetData(), View.Len()) {}

	FString& operator=(const TCHAR* Str)
	{
		Data = Str ? Str : u"";
		return *this;
	}

	// A pointer to the characters, terminated; never null.
	FORCEINLINE const TCHAR* operator*() const { return Data.c_str(); }
	// Counts TCHAR units without the terminator.
	FORCEINLINE int32 Len() const { return static_cast<int32>(Data.size()); }
	FORCEINLINE bool IsEmpty() const { return Data.empty(); }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	// An index equal to Len() is reported as out of bounds even though the terminator is stored
	// there; use operator* to reach it.
	FORCEINLINE TCHAR& operator[](int32 Index)
	{
		if (!IsValidIndex(Index))
		{
			FDebug::IndexOutOfBounds("String", Index, Len());
		}
		return Data[Index];
	}
	FORCEINLINE const TCHAR& operator[](int32 Index) const
	{
		if (!IsValidIndex(Index))
		{
			FDebug::IndexOutOfBounds("String", Index, Len());
		}
		return Data[Index];
	}

	// Clears, releases and then reserves, in that order; shrinking after the reserve could give
	// the requested room away again.
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		Data.shrink_to_fit();
		Data.reserve(Slack);
	}
	// Skips the shrink_to_fit request that Empty makes, which suits a string that is about to be
	// refilled.
	void Reset(int32 Slack = 0)
	{
		Data.clear();
		Data.reserve(Slack);
	}
	void Reserve(int32 Count) { Data.reserve(Count); }
	void Shrink() { Data.shrink_to_fit(); }

	// The characters with a terminating zero, as the engine's character array holds them.
	TArray<TCHAR> GetCharArray() const;

	FString& Append(const FString& Text)
	{
		Data += Text.Data;
		return *this;
	}
	// Null is accepted and appends nothing.
	FString& Append(const TCHAR* Text)
	{
		if (Text)
		{
			Data += Text;
		}
		return *this;
	}
	// Text need not be terminated, but it must hold Count characters, and Count must not be
	// negative because it becomes an unsigned size.
	FString& Append(const TCHAR* Text, int32 Count)
	{
		Data.append(Text, Count);
		return *this;
	}
	FString& AppendChar(TCHAR Char)
	{
		Data.push_back(Char);
		return *this;
	}
	FString& AppendChars(const TCHAR* Text, int32 Count) { return Append(Text, Count); }
	FString& AppendInt(int32 Value);

	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(const ANSICHAR* Text) { return Append(FString(Text)); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }

	// Joins two path parts with exactly one "/" between them.
	FString& PathAppend(const TCHAR* Str, int32 StrLength);
	FString& operator/=(const FString& Str) { return PathAppend(*Str, Str.Len()); }
	FString& operator/=(const TCHAR* Str) { return PathAppend(Str, FCString::Strlen(Str)); }

	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// Respects case by default, unlike operator==: "Abc" and "abc" are equal with == but not with
	// a plain Equals. Different lengths answer false without calling Compare, in either case mode.
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return Len() == Other.Len() && Compare(Other, SearchCase) == 0;
	}

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	// Ignores case unless told otherwise, as do the other searching methods here.
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;
	// Looks only at the first Count characters, from the last of them backwards. For "a/b/c" and a
	// test for '/', Count 5 gives 3 and Count 3 gives 1. Count must not exceed Len(), as the
	// access is unchecked; zero or less gives INDEX_NONE.
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Predicate, int32 Count) const
	{
		for (int32 i = Count - 1; i >= 0; --i)
		{
			if (Predicate(Data[i]))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Predicate) const
	{
		return FindLastCharByPredicate(Predicate, Len());
	}

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*Prefix, SearchCase);
	}
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*Suffix, SearchCase);
	}
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(*Prefix, SearchCase);
	}
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(*Suffix, SearchCase);
	}

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ReplaceCharWithEscapedChar() const;

	// For "Hello", Left(2) is "He", LeftChop(2) is Left(3) or "Hel", Right(2) is "lo", and
	// RightChop(2) is Right(3) or "llo". A negative count acts as 0 and one that is too large as
	// the full length, so LeftChop(99) is empty and Left(99) is the whole string.
	FString Left(int32 Count) const { return FString(Data.substr(0, Clamp(Count))); }
	FString LeftChop(int32 Count) const { return Left(Len() - Clamp(Count)); }
	// The clamp keeps the start within the string; substr throws when its start lies past the end.
	FString Right(int32 Count) const { return FString(Data.substr(Len() - Clamp(Count))); }
	FString RightChop(int32 Count) const { return Right(Len() - Clamp(Count)); }
	FString Mid(int32 Start, int32 Count = INT32_MAX) const;
	// The inline forms build the result as a new string and assign it, so pointers taken earlier
	// with operator* must be fetched again.
	void LeftInline(int32 Count) { *this = Left(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = INT32_MAX) { *this = Mid(Start, Count); }
	void RemoveAt(int32 Index, int32 Count = 1);
	void InsertAt(int32 Index, const FString& Characters);
	void InsertAt(int32 Index, TCHAR Character);

	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const { return TrimStart().TrimEnd(); }
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	FString TrimChar(TCHAR Char, bool* bCharRemoved = nullptr) const;
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	FString Reverse() const;
	void ReverseString();

	bool Split(const FString& InS, FString* LeftS, FString* RightS,
		ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelimiter = nullptr,
		bool bCullEmpty = true) const;

	// The first star reaches this string and the second calls operator* to get its characters.
	bool IsNumeric() const { return FCString::IsNumeric(**this); }
	bool ToBool() const { return FCString::ToBool(**this); }

	static FString Chr(TCHAR Char) { return ChrN(1, Char); }
	// A count of zero or less gives an empty string; without the check a negative count would turn
	// into an enormous size.
	static FString ChrN(int32 Count, TCHAR Char)
	{
		FString Result;
		Result.Data.assign(Count > 0 ? Count : 0, Char);
		return Result;
	}
	static FString FromInt(int32 Value);
	// Shortest form with at least MinFractionalDigits digits after the point ("1.0", "0.25").
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	// The first Size characters of Str (which need not end there).
	static FString ConstructFromPtrSize(const TCHAR* Str, int32 Size)
	{
		FString Result;
		// Null or a size of zero or less gives an empty string. Otherwise exactly Size characters
		// are copied, including any zeros among them.
		if (Str && Size > 0)
		{
			Result.Data.assign(Str, Size);
		}
		return Result;
	}

	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		// A flag rather than a test for an empty Result, so that empty elements still get their
		// separators: "a", "" and "c" joined with "," give "a,,c".
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Element;
			bFirst = false;
		}
		return Result;
	}

	// Works like Join, but appends what Projection returns for each element, which must be
	// something operator+= accepts.
	template <typename RangeType, typename ProjectionType>
	static FString JoinBy(const RangeType& Range, const TCHAR* Separator, ProjectionType Projection)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Projection(Element);
			bFirst = false;
		}
		return Result;
	}

	// printf-style formatting with the engine's conventions: %s takes a TCHAR string (pass *String), %hs an ANSI one.
	template <typename FormatType, typename... ArgTypes>
	static FString Printf(const FormatType& Format, ArgTypes... Args)
	{
		// The extra entry keeps the array from having zero length when there are no arguments, and
		// sizeof...(Args) leaves it out of the count. An FString passed directly does not compile,
		// because FPrintfArg has no constructor for it.
		const FPrintfArg ArgArray[] = {FPrintfArg(Args)..., FPrintfArg(0)};
		return UE::String::Private::FormatPrintf(ToFormatPointer(Format), ArgArray, sizeof...(Args));
	}

	// GetTypeHash has to agree with this: strings equal here need equal hashes, or hashed
	// containers would miss them.
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	// A null B compares like empty text.
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B ? B : u"") == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return B == A; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(B == A); }
	// Ignores case just as operator== does, so two strings that differ only in case are neither
	// less nor greater. The other three orderings are derived from this one.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }
	friend bool operator>(const FString& A, const FString& B) { return B < A; }
	friend bool operator<=(const FString& A, const FString& B) { return !(B < A); }
	friend bool operator>=(const FString& A, const FString& B) { return !(A < B); }

	friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
	// Reuses the buffer of a temporary left operand, so a chain such as A + B + C keeps growing
	// one string. MoveTemp is needed because Append returns an lvalue reference, which would
	// otherwise be copied.
	friend FString operator+(FString&& A, const FString& B) { return MoveTemp(A.Append(B)); }
	friend FString operator+(const FString& A, const TCHAR* B) { return FString(A).Append(B); }
	friend FString operator+(FString&& A, const TCHAR* B) { return MoveTemp(A.Append(B)); }
	friend FString operator+(const TCHAR* A, const FString& B) { return FString(A).Append(B); }
	friend FString operator+(const FString& A, TCHAR B) { return FString(A).AppendChar(B); }

	// Works on a copy of A, so the operands stay unchanged.
	friend FString operator/(const FString& A, const FString& B) { return FString(A) /= B; }
	friend FString operator/(const FString& A, const TCHAR* B) { return FString(A) /= B; }
	friend FString operator/(const TCHAR* A, const FString& B) { return FString(A) /= B; }

	// The range covers Len() characters and stops before the terminator.
	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	// Limits Count to 0..Len(): with five characters, -3 becomes 0 and 9 becomes 5.
	int32 Clamp(int32 Count) const { return Count < 0 ? 0 : (Count > Len() ? Len() : Count); }
	// These overloads let Printf take its format as a literal, a pointer or an FString.
	static const TCHAR* ToFormatPointer(const TCHAR* Format) { return Format; }
	static const TCHAR* ToFormatPointer(const FString& Format) { return *Format; }

	// The characters, for FString's own operations.
	explicit FString(std::u16string&& Str) : Data(MoveTemp(Str)) {}

	// The std::u16string supplies the terminator that operator* promises, even when the string is
	// empty.
	std::u16string Data;
};

CORE_API uint32 GetTypeHash(const FString& String);

// Case-sensitive and case-insensitive hashes of raw text, for containers that need either.
CORE_API uint32 HashStringIgnoreCase(const TCHAR* Text, int32 Length);

CORE_API FString BytesToHex(const uint8* Bytes, int32 Count);
// Takes no buffer size, so the caller must provide enough room in OutBytes; StringToBytes is given
// a limit instead.
CORE_API int32 HexToBytes(const FString& HexString, uint8* OutBytes);
CORE_API FString BytesToString(const uint8* Bytes, int32 Count);
CORE_API int32 StringToBytes(const FString& String, uint8* OutBytes, int32 MaxBufferSize);

inline FString LexToString(const FString& Value)
{
	return Value;
}
inline FString LexToString(const TCHAR* Value)
{
	return FString(Value);
}
inline FString LexToString(bool Value)
{
	return Value ? FString(TEXT("true")) : FString(TEXT("false"));
}
CORE_API FString LexToString(int32 Value);
CORE_API FString LexToString(uint32 Value);
CORE_API FString LexToString(int64 Value);
CORE_API FString LexToString(uint64 Value);
CORE_API FString LexToString(float Value);
CORE_API FString LexToString(double Value);
// Uses SanitizeFloat's default of at least one fractional digit, so 1 becomes "1.0".
inline FString LexToSanitizedString(double Value)
{
	return FString::SanitizeFloat(Value);
}

// A null Buffer leaves OutValue empty, through FString's pointer assignment.
inline void LexFromString(FString& OutValue, const TCHAR* Buffer)
{
	OutValue = Buffer;
}
inline void LexFromString(int32& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atoi(Buffer);
}
inline void LexFromString(int64& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atoi64(Buffer);
}
inline void LexFromString(uint8& OutValue, const TCHAR* Buffer)
{
	// The cast keeps the low eight bits, so a parsed 300 is stored as 44 and -1 as 255.
	OutValue = static_cast<uint8>(FCString::Atoi(Buffer));
}
inline void LexFromString(uint32& OutValue, const TCHAR* Buffer)
{
	// Parsed as 64 bits because the upper half of the uint32 range, such as 4000000000, does not
	// fit in an int32. The cast then keeps the low 32 bits.
	OutValue = static_cast<uint32>(FCString::Atoi64(Buffer));
}
inline void LexFromString(float& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atof(Buffer);
}
inline void LexFromString(double& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atod(Buffer);
}
inline void LexFromString(bool& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::ToBool(Buffer);
}

// Same as LexFromString, but reports whether the whole text was a valid value of the type.
CORE_API bool LexTryParseString(int32& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(int64& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(float& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(double& OutValue, const TCHAR* Buffer);
