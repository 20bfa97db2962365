/*
 * Checks the conversion between engine strings or byte arrays and the exact bytes on disk. Writing
 * tests save through FFileHelper and inspect the raw bytes; reading tests plant raw bytes and load
 * them. Tables of cases cover encodings and line splitting, and each case gets its own numbered
 * file so that none sees another's contents. The last test covers writes that cannot complete.
 */
#include "FileTestFixture.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"

namespace
{
	using EEncodingOptions = FFileHelper::EEncodingOptions;

	class FFileHelperTest : public FFileTestBase
	{
	};

	// Keeps zero bytes, which UTF-16 text is full of; building a string from a char pointer would
	// stop at the first one.
	std::string Bytes(std::initializer_list<uint8> Values)
	{
		return std::string(Values.begin(), Values.end());
	}

	TEST_F(FFileHelperTest, SaveStringToFileWritesEachEncodingByteForByte)
	{
		struct FCase
		{
			const TCHAR* Text;
			EEncodingOptions Encoding;
			std::string Expected;
			// Separate from Text because ForceAnsi loses characters: each one it cannot represent
			// becomes "?".
			const TCHAR* ReadBack;
		};
		// AutoDetect writes ASCII as plain bytes without a mark and anything else as UTF-16 little
		// endian with one. U+1F600 lies beyond 16 bits: subtracting 0x10000 leaves 0xF600, which
		// splits into the pair D83D DE00, stored low byte first as 3D D8 00 DE.
		const FCase Cases[] = {
			{TEXT("abc\r\n"), EEncodingOptions::AutoDetect, "abc\r\n", TEXT("abc\r\n")},
			{TEXT(""), EEncodingOptions::AutoDetect, "", TEXT("")},
			{TEXT("a\u00E9"), EEncodingOptions::AutoDetect, Bytes({0xFF, 0xFE, 'a', 0, 0xE9, 0}), TEXT("a\u00E9")},
			{TEXT("a\u2705"), EEncodingOptions::AutoDetect, Bytes({0xFF, 0xFE, 'a', 0, 0x05, 0x27}), TEXT("a\u2705")},
			{TEXT("a\u00E9\u4E2D"), EEncodingOptions::ForceAnsi, "a??", TEXT("a??")},
			{TEXT("ab"), EEncodingOptions::ForceUnicode, Bytes({0xFF, 0xFE, 'a', 0, 'b', 0}), TEXT("ab")},
			{TEXT("a\u00E9"), EEncodingOptions::ForceUTF8, Bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9}), TEXT("a\u00E9")},
			{TEXT("a\u00E9"), EEncodingOptions::ForceUTF8WithoutBOM, Bytes({'a', 0xC3, 0xA9}), TEXT("a\u00E9")},
			{TEXT("\U0001F600"), EEncodingOptions::ForceUTF8WithoutBOM, Bytes({0xF0, 0x9F, 0x98, 0x80}),
				TEXT("\U0001F600")},
			{TEXT("\U0001F600"), EEncodingOptions::ForceUnicode, Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}),
				TEXT("\U0001F600")},
		};
		int32 Index = 0;
		for (const FCase& Case : Cases)
		{
			// Builds the message before Index is incremented in the path below, so the trace and
			// the file name carry the same number.
			SCOPED_TRACE(testing::Message() << "case " << Index);
			const FString Path = PathOf(FString::Printf(TEXT("Out/%d.txt"), Index++));
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Path, Case.Encoding));
			EXPECT_EQ(ReadBytes(Path), Case.Expected);
			FString Loaded;
			EXPECT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
			// The exact comparison matters because FString's == ignores case.
			EXPECT_TRUE(Loaded.Equals(Case.ReadBack, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Loaded);
		}
	}

	TEST_F(FFileHelperTest, LoadFileToStringDetectsTheEncoding)
	{
		struct FCase
		{
			std::string Bytes;
			const TCHAR* Expected;
		};
		// A byte order mark decides first: FF FE, FE FF or EF BB BF. Without one, valid UTF-8 is
		// decoded as such; E9 followed by 'b' is not valid, so each byte becomes one character. An
		// odd last byte in UTF-16 is dropped, and an empty file loads as an empty string.
		const FCase Cases[] = {
			{Bytes({0xFF, 0xFE, 'a', 0, 0xE9, 0}), TEXT("a\u00E9")},
			{Bytes({0xFE, 0xFF, 0, 'a', 0, 0xE9}), TEXT("a\u00E9")},
			{Bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9}), TEXT("a\u00E9")},
			{Bytes({'a', 0xC3, 0xA9}), TEXT("a\u00E9")},
			{Bytes({'a', 0xE9, 'b'}), TEXT("a\u00E9b")},
			{Bytes({0xFF, 0xFE, 'a', 0, 'b'}), TEXT("a")},
			{"", TEXT("")},
		};
		int32 Index = 0;
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(testing::Message() << "case " << Index);
			const FString Path = PathOf(FString::Printf(TEXT("In/%d.txt"), Index++));
			WriteBytes(Path, Case.Bytes);
			// Old content shows that loading replaces the string, above all for the empty file,
			// where an untouched result would otherwise look right.
			FString Loaded = TEXT("stale");
			EXPECT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
			EXPECT_TRUE(Loaded.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Loaded);
		}

		FString Missing;
		EXPECT_FALSE(FFileHelper::LoadFileToString(Missing, *PathOf(TEXT("missing.txt"))));
		// A directory exists but cannot be loaded as a file, so it fails just like a missing path.
		EXPECT_FALSE(FFileHelper::LoadFileToString(Missing, *Dir()));
	}

	TEST_F(FFileHelperTest, LinesSplitAtLineFeedsKeepingEmptyLines)
	{
		struct FCase
		{
			std::string Bytes;
			TArray<FString> Lines;
		};
		// Each line feed ends a line and takes at most one carriage return with it, so "a\r\r\n"
		// keeps one. A final line feed opens no extra line, and an empty file has no lines at all.
		// The UTF-16 case shows that decoding comes before splitting.
		const FCase Cases[] = {
			{"a\r\nb\n\nc\r\n", {TEXT("a"), TEXT("b"), TEXT(""), TEXT("c")}},
			{"a", {TEXT("a")}},
			{"a\r\r\n\r\n", {TEXT("a\r"), TEXT("")}},
			{"", {}},
			{Bytes({0xFF, 0xFE, 'x', 0, '\r', 0, '\n', 0, 'y', 0}), {TEXT("x"), TEXT("y")}},
		};
		int32 Index = 0;
		for (const FCase& Case : Cases)
		{
			const FString Path = PathOf(FString::Printf(TEXT("%d.ini"), Index++));
			WriteBytes(Path, Case.Bytes);
			TArray<FString> Lines = {TEXT("stale")};
			EXPECT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Path));
			// Index was already advanced when the path was built, hence the subtraction.
			EXPECT_EQ(Lines, Case.Lines) << "case " << Index - 1;
		}
		TArray<FString> Lines;
		EXPECT_FALSE(FFileHelper::LoadFileToStringArray(Lines, *PathOf(TEXT("missing.ini"))));
	}

	TEST_F(FFileHelperTest, SaveStringArrayToFileEndsEveryLineWithCrLfInOneEncoding)
	{
		const FString Ascii = PathOf(TEXT("ascii.ini"));
		EXPECT_TRUE(FFileHelper::SaveStringArrayToFile({TEXT("[Section]"), TEXT(""), TEXT("Key=Value")}, *Ascii));
		EXPECT_EQ(ReadBytes(Ascii), "[Section]\r\n\r\nKey=Value\r\n");

		const FString Unicode = PathOf(TEXT("unicode.ini"));
		// One character outside ASCII puts the whole file in UTF-16, including the plain first
		// line and the line ends, with a single mark at the start.
		EXPECT_TRUE(FFileHelper::SaveStringArrayToFile({TEXT("a"), TEXT("\u00E9")}, *Unicode));
		EXPECT_EQ(ReadBytes(Unicode), Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0xE9, 0, '\r', 0, '\n', 0}));

		TArray<FString> Lines;
		EXPECT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Unicode));
		EXPECT_EQ(Lines, TArray<FString>({TEXT("a"), TEXT("\u00E9")}));
	}

	TEST_F(FFileHelperTest, ByteArraysRoundTripAndReplaceOrAppend)
	{
		// Neither folder exists yet; saving has to create both.
		const FString Path = PathOf(TEXT("New/Folder/data.bin"));
		// Zero, 0xFF, 10 and 13 would be changed or cut short by any handling as text.
		const TArray<uint8> Data = {0, 1, 2, 0xFF, 0, 10, 13};
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(Data, *Path));
		TArray<uint8> Loaded = {9, 9};
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Loaded, *Path));
		EXPECT_EQ(Loaded, Data);

		// Shorter than the seven bytes already there, so leftovers would show if the file were not
		// replaced.
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>({7}), *Path));
		EXPECT_EQ(ReadBytes(Path), Bytes({7}));
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>({8}), *Path, &IFileManager::Get(), FILEWRITE_Append));
		EXPECT_EQ(ReadBytes(Path), Bytes({7, 8}));

		EXPECT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), *Path));
		// An empty file loads successfully and clears the array; only the missing file below
		// returns false.
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Loaded, *Path));
		EXPECT_TRUE(Loaded.IsEmpty());
		EXPECT_FALSE(FFileHelper::LoadFileToArray(Loaded, *PathOf(TEXT("missing.bin"))));
	}

	TEST_F(FFileHelperTest, AppendedUnicodeTextHasOneByteOrderMark)
	{
		const FString Path = PathOf(TEXT("log.txt"));
		// Appending to a file that does not exist creates it and writes the mark. The second
		// append finds content and must leave the mark out, or it would end up as a character
		// inside the text.
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("a"), *Path, EEncodingOptions::ForceUnicode,
			&IFileManager::Get(), FILEWRITE_Append));
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("b"), *Path, EEncodingOptions::ForceUnicode,
			&IFileManager::Get(), FILEWRITE_Append));
		EXPECT_EQ(ReadBytes(Path), Bytes({0xFF, 0xFE, 'a', 0, 'b', 0}));
	}

	TEST_F(FFileHelperTest, FailedWritesReportFailure)
	{
		const FString ReadOnly = PathOf(TEXT("ro.txt"));
		WriteBytes(ReadOnly, "old");
		// Makes all three savers fail without touching the existing text, unlike the failure
		// partway through writing below.
		ASSERT_TRUE(FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*ReadOnly, true));
		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("new"), *ReadOnly));
		EXPECT_FALSE(FFileHelper::SaveArrayToFile(TArray<uint8>({1}), *ReadOnly));
		EXPECT_FALSE(FFileHelper::SaveStringArrayToFile({TEXT("new")}, *ReadOnly));
		EXPECT_EQ(ReadBytes(ReadOnly), "old");

		const FString Full = PathOf(TEXT("full.txt"));
		WriteBytes(Full, "old");
		FFileFaultInjection::FailWrites(Full, 2);
		// Like the engine, a write replaces the file in place: a full disk loses the old text, and the half-written rest is removed.
		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("much longer text"), *Full));
		EXPECT_FALSE(Exists(Full));
	}
}
