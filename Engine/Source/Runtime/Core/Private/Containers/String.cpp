/*
 * Implements the string's searching, editing, splitting and number conversion on top of a UTF-16
 * standard string. Searches go through Find and CharsMatch, which fold case one character at a
 * time, and the removing, replacing and splitting methods build on them. Most methods that return
 * a string copy this one and run the inline variant or cut a range with Mid, leaving the original
 * unchanged. Free functions at the end hash text, pack bytes and convert numbers; the parsing ones
 * accept a number only if it takes up the whole text.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
	TCHAR FoldCase(TCHAR C, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::IgnoreCase ? FChar::ToLower(C) : C;
	}

	// Does not look for terminators: the caller must make sure that both pointers have Count
	// characters.
	bool CharsMatch(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
	{
		for (int32 i = 0; i < Count; ++i)
		{
			if (FoldCase(A[i], SearchCase) != FoldCase(B[i], SearchCase))
			{
				return false;
			}
		}
		return true;
	}
}

// Reads the bytes as UTF-8. Null or empty input leaves the string empty.
FString::FString(const ANSICHAR* Str)
{
	if (Str && *Str)
	{
		*this = FString(FUTF8ToTCHAR(Str, FCStringAnsi::Strlen(Str)));
	}
}

// Count is in bytes, not characters, so Str needs no terminator.
FString::FString(int32 Count, const ANSICHAR* Str)
{
	if (Str && Count > 0)
	{
		*this = FString(FUTF8ToTCHAR(Str, Count));
	}
}

TArray<TCHAR> FString::GetCharArray() const
{
	// The extra element is the terminator, so an empty string gives an array of one.
	TArray<TCHAR> Result(Data.c_str(), Len() + 1);
	return Result;
}

FString& FString::AppendInt(int32 Value)
{
	return Append(FromInt(Value));
}

// Joins with exactly one slash where the two parts meet: "a" and "b", "a/" and "b", or "a/" and
// "/b" all give "a/b". An empty addition just ends a non-empty path with a slash. Str is read for
// StrLength characters and needs no terminator.
FString& FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	if (StrLength == 0)
	{
		if (!Data.empty() && Data.back() != '/' && Data.back() != '\\')
		{
			Data.push_back('/');
		}
		return *this;
	}
	if (!Data.empty() && Data.back() != '/' && Data.back() != '\\' && Str[0] != '/')
	{
		Data.push_back('/');
	}
	else if (!Data.empty() && (Data.back() == '/' || Data.back() == '\\') && Str[0] == '/')
	{
		// Both sides have a separator, so the one from Str is skipped.
		++Str;
		--StrLength;
	}
	Data.append(Str, StrLength);
	return *this;
}

// The result is negative, zero or positive, as for Strcmp.
int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
													: FCString::Stricmp(**this, *Other);
}

// Returns the index of the first character of the match, or INDEX_NONE. The index has the same
// meaning in both directions.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
	int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	const int32 MyLen = Len();
	if (SearchDir == ESearchDir::FromStart)
	{
		// A negative start other than INDEX_NONE counts as 0 as well.
		const int32 Start = StartPosition == INDEX_NONE ? 0 : std::max(0, StartPosition);
		for (int32 i = Start; i + SubLen <= MyLen; ++i)
		{
			if (CharsMatch(Data.c_str() + i, SubStr, SubLen, SearchCase))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}
	// From the end, StartPosition is the index one past where a match may begin.
	int32 Start = MyLen - SubLen;
	if (StartPosition != INDEX_NONE)
	{
		// The whole match must end at or before StartPosition. Looking for "abc" in "abcabc" with
		// StartPosition 5 starts at min(3, 2) = 2 and finds index 0, because the match at 3 would
		// end at 6.
		Start = std::min(Start, StartPosition - SubLen);
	}
	for (int32 i = Start; i >= 0; --i)
	{
		if (CharsMatch(Data.c_str() + i, SubStr, SubLen, SearchCase))
		{
			return i;
		}
	}
	return INDEX_NONE;
}

// Case counts here, unlike in Find with IgnoreCase. Index is set to INDEX_NONE when nothing is
// found.
bool FString::FindChar(TCHAR Char, int32& Index) const
{
	const size_t Pos = Data.find(Char);
	Index = Pos == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	const size_t Pos = Data.rfind(Char);
	Index = Pos == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return Index != INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	// An empty prefix does not count as a match, so RemoveFromStart reports false for it.
	if (!Prefix || !*Prefix)
	{
		return false;
	}
	const int32 PrefixLen = FCString::Strlen(Prefix);
	return PrefixLen <= Len() && CharsMatch(Data.c_str(), Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	if (!Suffix || !*Suffix)
	{
		return false;
	}
	const int32 SuffixLen = FCString::Strlen(Suffix);
	// The length test comes first; without it a longer suffix would make the pointer start before
	// the text.
	return SuffixLen <= Len() && CharsMatch(Data.c_str() + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	Data.erase(0, FCString::Strlen(Prefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	Data.resize(Data.size() - FCString::Strlen(Suffix));
	return true;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Builds the new text from left to right and returns the number of replacements. Inserted text is
// not searched again, so replacing "a" by "aa" in "aba" ends with "aabaa" and a count of 2. An
// empty From is refused, as it would match without moving on.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	if (!From || !*From || IsEmpty())
	{
		return 0;
	}
	const int32 FromLen = FCString::Strlen(From);
	// A null To deletes the matches.
	const FString Replacement(To ? To : u"");
	std::u16string Result;
	Result.reserve(Data.size());
	int32 Count = 0;
	int32 Pos = 0;
	while (Pos < Len())
	{
		const int32 Found = Find(From, SearchCase, ESearchDir::FromStart, Pos);
		if (Found == INDEX_NONE)
		{
			break;
		}
		Result.append(Data, Pos, Found - Pos);
		Result += Replacement.Data;
		Pos = Found + FromLen;
		++Count;
	}
	// Adds what follows the last match; without a match Pos is still 0 and this copies the whole
	// text.
	Result.append(Data, Pos, std::u16string::npos);
	Data = MoveTemp(Result);
	return Count;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
	for (TCHAR& C : Data)
	{
		if (FoldCase(C, SearchCase) == FoldCase(From, SearchCase))
		{
			C = To;
		}
	}
}

// Reads the source once and writes to a new string, so the backslashes it adds are not escaped
// again.
FString FString::ReplaceCharWithEscapedChar() const
{
	FString Result;
	for (const TCHAR C : Data)
	{
		switch (C)
		{
		case '\\':
			Result += TEXT("\\\\");
			break;
		case '\n':
			Result += TEXT("\\n");
			break;
		case '\r':
			Result += TEXT("\\r");
			break;
		case '\t':
			Result += TEXT("\\t");
			break;
		case '\'':
			Result += TEXT("\\'");
			break;
		case '"':
			Result += TEXT("\\\"");
			break;
		default:
			Result.AppendChar(C);
			break;
		}
	}
	return Result;
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count <= 0)
	{
		return FString();
	}
	// Summed in 64 bits because Start plus a very large Count would overflow an int32. On "abcd",
	// Mid(2, 10) has its end cut from 12 to 4 and returns "cd".
	int64 End = static_cast<int64>(Start) + Count;
	const int32 ClampedStart = Clamp(Start);
	const int32 ClampedEnd = static_cast<int32>(std::clamp<int64>(End, ClampedStart, Len()));
	return FString(Data.substr(ClampedStart, ClampedEnd - ClampedStart));
}

void FString::RemoveAt(int32 Index, int32 Count)
{
	check(Index >= 0 && Count >= 0 && Index + Count <= Len());
	Data.erase(Index, Count);
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	// An index equal to the length is allowed and appends.
	check(Index >= 0 && Index <= Len());
	Data.insert(Index, Characters.Data);
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(Data.begin() + Index, Character);
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& C : Data)
	{
		C = FChar::ToUpper(C);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& C : Data)
	{
		C = FChar::ToLower(C);
	}
}

FString FString::TrimStart() const
{
	int32 Pos = 0;
	while (Pos < Len() && FChar::IsWhitespace(Data[Pos]))
	{
		++Pos;
	}
	return RightChop(Pos);
}

FString FString::TrimEnd() const
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return Left(End);
}

// Takes at most one character off each end, so a doubled quote loses one of its pair. The ends are
// tested separately and need not both match.
FString FString::TrimChar(TCHAR Char, bool* bCharRemoved) const
{
	int32 Start = 0;
	int32 End = Len();
	if (Start < End && Data[Start] == Char)
	{
		++Start;
	}
	// Start < End keeps a string made of one such character from being trimmed twice: Start is
	// already 1, equal to End, and the result is empty.
	if (Start < End && Data[End - 1] == Char)
	{
		--End;
	}
	if (bCharRemoved)
	{
		*bCharRemoved = Start != 0 || End != Len();
	}
	return Mid(Start, End - Start);
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	return TrimChar('"', bQuotesRemoved);
}

FString FString::Reverse() const
{
	FString Result(*this);
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	std::reverse(Data.begin(), Data.end());
}

// Cuts at one match and drops the separator. "a=b=c" at "=" gives "a" and "b=c" from the start, or
// "a=b" and "c" from the end. Either output may be null, and both stay untouched when false is
// returned.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
	ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(InS, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// Copy first: an output may alias this string.
	const FString Before = Left(Index);
	const FString After = Mid(Index + InS.Len());
	if (LeftS)
	{
		*LeftS = Before;
	}
	if (RightS)
	{
		*RightS = After;
	}
	return true;
}

// Splits on an exact, case-sensitive delimiter and returns the number of parts. "a,,b" gives three
// parts, or two with bCullEmpty. OutArray loses its old contents.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimLen = Delimiter ? FCString::Strlen(Delimiter) : 0;
	// Without a delimiter the whole text is one part.
	if (DelimLen == 0)
	{
		if (!IsEmpty() || !bCullEmpty)
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	int32 Pos = 0;
	while (true)
	{
		const size_t Found = Data.find(Delimiter, Pos, DelimLen);
		const int32 End = Found == std::u16string::npos ? Len() : static_cast<int32>(Found);
		// End equals Pos between neighbouring delimiters and at either edge of the text, which is
		// where empty parts come from.
		if (!bCullEmpty || End > Pos)
		{
			OutArray.Add(Mid(Pos, End - Pos));
		}
		if (Found == std::u16string::npos)
		{
			break;
		}
		Pos = End + DelimLen;
	}
	return OutArray.Num();
}

namespace
{
	// Walks the text one position at a time and tries the delimiters in list order. The first that
	// fits wins, so a delimiter must stand before any shorter one it begins with. The comparison
	// is case-sensitive.
	int32 ParseIntoArrayAnyOf(const FString& Source, TArray<FString>& OutArray, const TArray<FString>& Delimiters,
		bool bCullEmpty)
	{
		OutArray.Reset();
		int32 SegmentStart = 0;
		int32 Pos = 0;
		const int32 Length = Source.Len();
		while (Pos < Length)
		{
			int32 MatchLen = 0;
			for (const FString& Delim : Delimiters)
			{
				// Empty delimiters are passed over, because a MatchLen of 0 stands for no match
				// below.
				if (Delim.Len() > 0 && Pos + Delim.Len() <= Length
					&& FCString::Strncmp(*Source + Pos, *Delim, Delim.Len()) == 0)
				{
					MatchLen = Delim.Len();
					break;
				}
			}
			if (MatchLen == 0)
			{
				++Pos;
				continue;
			}
			if (!bCullEmpty || Pos > SegmentStart)
			{
				OutArray.Add(Source.Mid(SegmentStart, Pos - SegmentStart));
			}
			Pos += MatchLen;
			SegmentStart = Pos;
		}
		// The last part has no delimiter after it and is added here. A text that ends in a
		// delimiter gives an empty last part unless those are culled.
		if (!bCullEmpty || Length > SegmentStart)
		{
			OutArray.Add(Source.Mid(SegmentStart, Length - SegmentStart));
		}
		return OutArray.Num();
	}
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// The pair comes first so that "a\r\nb" splits once; with "\r" ahead of it, an empty line
	// would appear between the two.
	return ParseIntoArrayAnyOf(*this, OutArray, {TEXT("\r\n"), TEXT("\r"), TEXT("\n")}, bCullEmpty);
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelimiter, bool bCullEmpty) const
{
	// Each character separates on its own here, so a run of blanks, or "\r\n", gives empty parts
	// unless bCullEmpty is set.
	TArray<FString> Delimiters = {TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n")};
	if (ExtraDelimiter && *ExtraDelimiter)
	{
		Delimiters.Add(ExtraDelimiter);
	}
	return ParseIntoArrayAnyOf(*this, OutArray, Delimiters, bCullEmpty);
}

FString FString::FromInt(int32 Value)
{
	return Printf(TEXT("%d"), Value);
}

// Prints six decimals and then drops trailing zeros, keeping at least MinFractionalDigits of them.
// With 1 as the minimum, 1.5 goes from "1.500000" to "1.5" and 2.0 becomes "2.0". A minimum above
// six adds no zeros.
FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	if (std::isnan(Value))
	{
		return TEXT("nan");
	}
	if (std::isinf(Value))
	{
		return Value > 0 ? TEXT("inf") : TEXT("-inf");
	}
	FString Result = Printf(TEXT("%f"), Value);
	int32 Dot = INDEX_NONE;
	Result.FindChar('.', Dot);
	if (Dot == INDEX_NONE)
	{
		return Result;
	}
	int32 End = Result.Len();
	// Trimming stops here. For "2.000000" and a minimum of 1, Dot is 1 and MinEnd is 3, which
	// leaves "2.0".
	const int32 MinEnd = Dot + 1 + MinFractionalDigits;
	while (End > MinEnd && Result[End - 1] == '0')
	{
		--End;
	}
	// With no decimals wanted and none left, the dot goes too: "2." becomes "2".
	if (MinFractionalDigits == 0 && End == Dot + 1)
	{
		End = Dot;
	}
	Result.LeftInline(End);
	return Result;
}

// Lowers each character before mixing it in, so texts that differ in case alone get the same hash,
// as a map with case-insensitive keys needs. Length is in characters; zero returns the starting
// value.
uint32 HashStringIgnoreCase(const TCHAR* Text, int32 Length)
{
	uint32 Hash = 2166136261u;
	for (int32 i = 0; i < Length; ++i)
	{
		Hash ^= FChar::ToLower(Text[i]);
		Hash *= 16777619u;
	}
	return Hash;
}

uint32 GetTypeHash(const FString& String)
{
	return HashStringIgnoreCase(*String, String.Len());
}

// Writes two upper-case digits for each byte, high half first, so the byte 0x3F becomes "3F".
FString BytesToHex(const uint8* Bytes, int32 Count)
{
	static const TCHAR Digits[] = TEXT("0123456789ABCDEF");
	FString Result;
	Result.Reserve(Count * 2);
	for (int32 i = 0; i < Count; ++i)
	{
		Result.AppendChar(Digits[Bytes[i] >> 4]);
		Result.AppendChar(Digits[Bytes[i] & 15]);
	}
	return Result;
}

// Returns the number of bytes written; OutBytes must have room for half the length, rounded up.
// Characters that are not hex digits count as 0 and are not reported.
int32 HexToBytes(const FString& HexString, uint8* OutBytes)
{
	auto Nibble = [](TCHAR C) -> uint8
	{
		if (C >= '0' && C <= '9')
			return static_cast<uint8>(C - '0');
		if (C >= 'a' && C <= 'f')
			return static_cast<uint8>(C - 'a' + 10);
		if (C >= 'A' && C <= 'F')
			return static_cast<uint8>(C - 'A' + 10);
		return 0;
	};
	int32 Written = 0;
	int32 Pos = 0;
	// An odd length is read as if a zero stood in front: "ABC" gives 0x0A and 0xBC.
	if (HexString.Len() % 2 == 1)
	{
		OutBytes[Written++] = Nibble(HexString[0]);
		Pos = 1;
	}
	for (; Pos + 1 < HexString.Len(); Pos += 2)
	{
		OutBytes[Written++] = static_cast<uint8>((Nibble(HexString[Pos]) << 4) | Nibble(HexString[Pos + 1]));
	}
	return Written;
}

// The engine's byte-to-string packing: each byte is stored as one character offset by one, so that zero survives.
FString BytesToString(const uint8* Bytes, int32 Count)
{
	FString Result;
	Result.Reserve(Count);
	for (int32 i = 0; i < Count; ++i)
	{
		// The sum is kept in a 16-bit character, so byte 255 becomes 256 and does not wrap round
		// to zero.
		Result.AppendChar(static_cast<TCHAR>(Bytes[i] + 1));
	}
	return Result;
}

// Undoes BytesToString by subtracting the one again, so 256 turns back into 255. Stops at
// MaxBufferSize, adds no terminator and returns the number of bytes written.
int32 StringToBytes(const FString& String, uint8* OutBytes, int32 MaxBufferSize)
{
	int32 Count = 0;
	for (int32 i = 0; i < String.Len() && Count < MaxBufferSize; ++i)
	{
		OutBytes[Count++] = static_cast<uint8>(String[i] - 1);
	}
	return Count;
}

FString LexToString(int32 Value)
{
	return FString::Printf(TEXT("%d"), Value);
}
FString LexToString(uint32 Value)
{
	return FString::Printf(TEXT("%u"), Value);
}
FString LexToString(int64 Value)
{
	return FString::Printf(TEXT("%lld"), Value);
}
FString LexToString(uint64 Value)
{
	return FString::Printf(TEXT("%llu"), Value);
}
// Keeps six decimals, trailing zeros included, so 0.5 gives "0.500000"; SanitizeFloat gives the
// shorter form.
FString LexToString(float Value)
{
	return FString::Printf(TEXT("%f"), Value);
}
FString LexToString(double Value)
{
	return FString::Printf(TEXT("%f"), Value);
}

namespace
{
	// Parse is a function in the style of strtoll that reports where it stopped. Leading blanks
	// are accepted because those functions skip them, but anything after the number, even a blank,
	// makes the parse fail.
	template <typename T, typename ParseType>
	bool TryParseWhole(T& OutValue, const TCHAR* Buffer, ParseType Parse)
	{
		if (!Buffer || !*Buffer)
		{
			return false;
		}
		const std::string Narrow = TCHAR_TO_UTF8(Buffer);
		char* End = nullptr;
		// The C functions set errno on a range error but do not clear it on success, so an old
		// ERANGE would make a good number fail.
		errno = 0;
		const auto Parsed = Parse(Narrow.c_str(), &End);
		// End still at the start means that no digits were read.
		if (End == Narrow.c_str() || *End != '\0' || errno == ERANGE)
		{
			return false;
		}
		OutValue = static_cast<T>(Parsed);
		// Converting back shows whether the value fitted: "3000000000" parses in 64 bits but comes
		// back different from an int32, so the result is false. OutValue has been written by then.
		// A NaN does not equal itself and is refused too.
		return static_cast<decltype(Parsed)>(OutValue) == Parsed;
	}
}

bool LexTryParseString(int32& OutValue, const TCHAR* Buffer)
{
	// Parsed in 64 bits so that the check in TryParseWhole can detect values beyond 32 bits.
	return TryParseWhole(OutValue, Buffer, [](const char* S, char** E) { return std::strtoll(S, E, 10); });
}

bool LexTryParseString(int64& OutValue, const TCHAR* Buffer)
{
	return TryParseWhole(OutValue, Buffer, [](const char* S, char** E) { return std::strtoll(S, E, 10); });
}

bool LexTryParseString(float& OutValue, const TCHAR* Buffer)
{
	// Goes through a double because the comparison in TryParseWhole would refuse most fractions
	// for a float: 0.1 as a float, widened again, is not the double 0.1.
	double Value = 0;
	if (!TryParseWhole(Value, Buffer, [](const char* S, char** E) { return std::strtod(S, E); }))
	{
		return false;
	}
	OutValue = static_cast<float>(Value);
	return true;
}

bool LexTryParseString(double& OutValue, const TCHAR* Buffer)
{
	return TryParseWhole(OutValue, Buffer, [](const char* S, char** E) { return std::strtod(S, E); });
}
