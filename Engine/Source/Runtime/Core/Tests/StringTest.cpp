/*
 * Exercises the string types FString, FName and FText through literal inputs and expected results.
 * The FString tests cover comparison, searching, formatting, UTF-8 conversion, slicing, parsing
 * and path joining, while the FName and FText tests cover name lookup, text formatting and
 * localisation keys. FString's == ignores case, so checks in which case matters convert to a
 * standard string with ToStdString or call Equals. The tests share no variables and can run in any
 * order.
 */
#include "CoreMinimal.h"
#include "Testing/StringTesting.h"

#include <gtest/gtest.h>

TEST(FString, ComparisonIgnoresCaseExceptEquals)
{
	const FString Upper(TEXT("Chunk_ABC"));
	const FString Lower(TEXT("chunk_abc"));
	EXPECT_TRUE(Upper == Lower);
	EXPECT_FALSE(Upper != Lower);
	EXPECT_FALSE(Upper.Equals(Lower));
	EXPECT_TRUE(Upper.Equals(Lower, ESearchCase::IgnoreCase));
	EXPECT_TRUE(Upper == TEXT("CHUNK_abc"));
	// Neither string sorts before the other, so ordering agrees with == and a sort or ordered
	// lookup treats both spellings as equivalent.
	EXPECT_FALSE(Lower < Upper);
	EXPECT_FALSE(Upper < Lower);
}

TEST(FString, SearchesIgnoreCaseByDefault)
{
	const FString Path(TEXT("Content/Chunks/Chunk_12/Maps/Map.UASSET"));
	EXPECT_TRUE(Path.StartsWith(TEXT("content/")));
	EXPECT_FALSE(Path.StartsWith(TEXT("content/"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Path.EndsWith(TEXT(".uasset")));
	EXPECT_TRUE(Path.Contains(TEXT("CHUNK_12")));
	EXPECT_FALSE(Path.Contains(TEXT("CHUNK_12"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Path.Find(TEXT("chunk")), 8);
	// "Content/" takes 8 characters and "Chunks/" 7, so the two hits are at 8 and 15. Searching
	// from the end finds the later one, and starting at 9 skips the first.
	EXPECT_EQ(Path.Find(TEXT("chunk"), ESearchCase::IgnoreCase, ESearchDir::FromEnd), 15);
	EXPECT_EQ(Path.Find(TEXT("chunk"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 9), 15);
	EXPECT_EQ(Path.Find(TEXT("missing")), INDEX_NONE);
	// An empty prefix counts as no match, unlike std::u16string_view::starts_with, which returns
	// true for it.
	EXPECT_FALSE(Path.StartsWith(TEXT("")));
}

TEST(FString, ReplaceIgnoresCaseByDefault)
{
	const FString Source(TEXT("A-a-A"));
	EXPECT_EQ(ToStdString(Source.Replace(TEXT("a"), TEXT("x"))), u"x-x-x");
	EXPECT_EQ(ToStdString(Source.Replace(TEXT("a"), TEXT("x"), ESearchCase::CaseSensitive)), u"A-x-A");
	FString Inline(TEXT("aaa"));
	// The search resumes after the replaced text, so matches do not overlap: "aaa" holds one "aa"
	// and the last a stays. The return value is the number of replacements.
	EXPECT_EQ(Inline.ReplaceInline(TEXT("aa"), TEXT("b")), 1);
	EXPECT_EQ(ToStdString(Inline), u"ba");
}

TEST(FString, PrintfFormats)
{
	struct FCase
	{
		FString Actual;
		const char16_t* Expected;
	};
	// The cases cover rounding (1234.56789 becomes 1234.568 and 99.96 becomes 100.0), padding on
	// both sides, precision that cuts a string short, 64-bit integers, wide strings through %s and
	// narrow ones through %hs, and a null string printed as "(null)".
	const FCase Cases[] = {
		{FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), 1.0, -2.5, 1234.56789), u"X=1.000 Y=-2.500 Z=1234.568"},
		{FString::Printf(TEXT("%02X%02x"), 10, 255), u"0Aff"},
		{FString::Printf(TEXT("%lld|%llu|%d|%u"), -9000000000ll, 18000000000ull, -7, 7u),
			u"-9000000000|18000000000|-7|7"},
		{FString::Printf(TEXT("100%%")), u"100%"},
		{FString::Printf(TEXT("[%5s][%-5s][%.2s]"), TEXT("ab"), TEXT("ab"), TEXT("abcd")), u"[   ab][ab   ][ab]"},
		{FString::Printf(TEXT("%s %hs"), TEXT("登录成功"), "ansi"), u"登录成功 ansi"},
		{FString::Printf(TEXT("%c%c"), TCHAR('o'), 'k'), u"ok"},
		{FString::Printf(TEXT("%.1f%%"), 99.96f), u"100.0%"},
		{FString::Printf(TEXT("%5d|%-4d|%04d"), 42, 7, 9), u"   42|7   |0009"},
		{FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), u"(null)"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToStdString(Case.Actual), std::u16string(Case.Expected));
	}
}

TEST(FString, Utf8RoundTrip)
{
	const FString Chinese(TEXT("存档管理 😀"));
	// The result is copied into a std::string within the same statement, because TCHAR_TO_UTF8
	// hands out a pointer into a temporary buffer.
	const std::string Utf8 = TCHAR_TO_UTF8(*Chinese);
	EXPECT_EQ(Utf8, std::string("\xE5\xAD\x98\xE6\xA1\xA3\xE7\xAE\xA1\xE7\x90\x86 \xF0\x9F\x98\x80"));
	EXPECT_EQ(FString(UTF8_TO_TCHAR(Utf8.c_str())), Chinese);
	// The emoji is 4 bytes in UTF-8 but a surrogate pair in UTF-16, so equal lengths show that a
	// narrow string is decoded and not widened byte by byte.
	EXPECT_EQ(FString(Utf8.c_str()).Len(), Chinese.Len());
}

TEST(FString, SubstringsClampLikeTheEngine)
{
	const FString Text(TEXT("abcdef"));
	EXPECT_EQ(ToStdString(Text.Left(2)), u"ab");
	EXPECT_EQ(ToStdString(Text.Left(99)), u"abcdef");
	EXPECT_EQ(ToStdString(Text.Right(2)), u"ef");
	EXPECT_EQ(ToStdString(Text.LeftChop(2)), u"abcd");
	EXPECT_EQ(ToStdString(Text.RightChop(2)), u"cdef");
	EXPECT_EQ(ToStdString(Text.Mid(2, 2)), u"cd");
	EXPECT_EQ(ToStdString(Text.Mid(4)), u"ef");
	// The range covers positions -1, 0 and 1, and the part before the string is dropped, which
	// leaves two characters and not three.
	EXPECT_EQ(ToStdString(Text.Mid(-1, 3)), u"ab");
	// A start beyond the end gives an empty string.
	EXPECT_TRUE(Text.Mid(10).IsEmpty());
}

TEST(FString, SplitAndParse)
{
	FString Left;
	FString Right;
	EXPECT_TRUE(FString(TEXT("key=value=more")).Split(TEXT("="), &Left, &Right));
	EXPECT_EQ(Left, TEXT("key"));
	EXPECT_EQ(Right, TEXT("value=more"));
	// Searching from the end splits at the last separator, so the left part keeps the first "=".
	EXPECT_TRUE(
		FString(TEXT("key=value=more")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(Left, TEXT("key=value"));
	EXPECT_FALSE(FString(TEXT("novalue")).Split(TEXT("="), &Left, &Right));

	TArray<FString> Parts;
	// Empty parts are dropped by default, leaving a and b. With culling off, the gap between the
	// commas and the end after the last comma count as well, which gives 4.
	EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(",")), 2);
	EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), false), 4);
	// Both kinds of line break separate lines, and the final one adds no empty line. The array is
	// refilled by this call, so the join below sees just these three parts.
	EXPECT_EQ(FString(TEXT("one\r\ntwo\nthree\r\n")).ParseIntoArrayLines(Parts), 3);
	EXPECT_EQ(Parts[2], TEXT("three"));
	EXPECT_EQ(FString::Join(Parts, TEXT("|")), TEXT("one|two|three"));
}

TEST(FString, NumbersAndTrimming)
{
	EXPECT_EQ(FString::SanitizeFloat(1.0), TEXT("1.0"));
	EXPECT_EQ(FString::SanitizeFloat(0.25), TEXT("0.25"));
	// The second argument is the minimum number of fractional digits; the calls above rely on a
	// default that keeps "1.0" from becoming "1".
	EXPECT_EQ(FString::SanitizeFloat(2.0, 0), TEXT("2"));
	// Atoi skips leading blanks and stops at the first character that is not a digit, whereas
	// LexTryParseString below demands that the whole text is a number.
	EXPECT_EQ(FCString::Atoi(TEXT("  42abc")), 42);
	EXPECT_DOUBLE_EQ(FCString::Atod(TEXT("1.5e2")), 150.0);
	EXPECT_TRUE(FString(TEXT("-12.5")).IsNumeric());
	// IsNumeric accepts a sign and a decimal point but no exponent, although Atod reads one.
	EXPECT_FALSE(FString(TEXT("1e5")).IsNumeric());
	EXPECT_FALSE(FString(TEXT("")).IsNumeric());
	EXPECT_EQ(FString(TEXT(" \t x y \r\n")).TrimStartAndEnd(), TEXT("x y"));
	EXPECT_EQ(FString(TEXT("\"quoted\"")).TrimQuotes(), TEXT("quoted"));
	int32 Parsed = 0;
	EXPECT_TRUE(LexTryParseString(Parsed, TEXT("123")));
	EXPECT_FALSE(LexTryParseString(Parsed, TEXT("12x")));
	// The digits are well formed, but the value exceeds the int32 maximum of 2147483647, so
	// parsing fails.
	EXPECT_FALSE(LexTryParseString(Parsed, TEXT("99999999999")));
}

TEST(FString, PathJoin)
{
	EXPECT_EQ(FString(TEXT("a")) / TEXT("b"), TEXT("a/b"));
	EXPECT_EQ(FString(TEXT("a/")) / TEXT("/b"), TEXT("a/b"));
	// An empty left side adds no slash; otherwise a relative path would turn into an absolute one.
	EXPECT_EQ(FString() / TEXT("b"), TEXT("b"));
}

TEST(FName, IgnoresCaseAndKeepsFirstSpelling)
{
	const FName First(TEXT("Bone_Root"));
	const FName Second(TEXT("BONE_ROOT"));
	EXPECT_EQ(First, Second);
	EXPECT_EQ(Second.ToString(), TEXT("Bone_Root"));
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_TRUE(FName(TEXT("None")).IsNone());
	EXPECT_EQ(FName(), NAME_None);
	// FNAME_Find looks a name up without adding it, so this holds only while nothing else in the
	// process creates that name.
	EXPECT_TRUE(FName(TEXT("NeverSeenBefore123"), FNAME_Find).IsNone());
}

TEST(FText, FormatAndNumbers)
{
	EXPECT_EQ(FText::Format(NSLOCTEXT("Test", "Key", "{0} of {1}"), 3, 1234).ToString(), TEXT("3 of 1,234"));
	FFormatNamedArguments Args;
	Args.Add(TEXT("Name"), FText::FromString(TEXT("Chunk")));
	// An argument that is not supplied stays in the text with its braces, and a backtick makes the
	// following brace literal.
	EXPECT_EQ(FText::Format(INVTEXT("{Name}: {Missing} `{x`}"), Args).ToString(), TEXT("Chunk: {Missing} {x}"));
	EXPECT_EQ(FText::AsNumber(0.5).ToString(), TEXT("0.5"));
	EXPECT_EQ(FText::AsNumber(-1234567).ToString(), TEXT("-1,234,567"));
	EXPECT_EQ(FText::AsNumber(2.0).ToString(), TEXT("2"));
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
}

TEST(FText, LocalisableTextsKeepTheirNamespaceAndKey)
{
	const FText Localised = NSLOCTEXT("Panel", "Title", "Chunks");
	EXPECT_EQ(Localised.ToString(), TEXT("Chunks"));
	// Get returns its argument when the optional is unset, so a lost namespace would show up as
	// "unset".
	EXPECT_EQ(FTextInspector::GetNamespace(Localised).Get(TEXT("unset")), TEXT("Panel"));
	EXPECT_EQ(FTextInspector::GetKey(Localised).Get(TEXT("unset")), TEXT("Title"));
	const FText Copy = Localised;
	EXPECT_EQ(FTextInspector::GetKey(Copy).Get(TEXT("unset")), TEXT("Title"));
	// An empty key is a key.
	EXPECT_TRUE(FTextInspector::GetKey(NSLOCTEXT("Panel", "", "Help")).IsSet());
	// Formatting produces a text without identity even when its pattern, as with Localised here,
	// has a namespace and key.
	for (const FText& Unlocalised :
		{FText::FromString(TEXT("Chunks")), FText::AsNumber(3), FText::Format(Localised, 1), INVTEXT("Chunks")})
	{
		EXPECT_FALSE(FTextInspector::GetNamespace(Unlocalised).IsSet()) << TCHAR_TO_UTF8(*Unlocalised.ToString());
		EXPECT_FALSE(FTextInspector::GetKey(Unlocalised).IsSet()) << TCHAR_TO_UTF8(*Unlocalised.ToString());
	}
}
