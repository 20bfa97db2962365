/*
 * Checks MD5 digests and Base64 text against known answers, including how both report failure. The
 * MD5 tests share one vector table and feed it through string, byte, streaming and file entry
 * points, which have to agree. The Base64 tests run the padded standard alphabet and the unpadded
 * URL-safe one side by side. ToString turns the narrow literals of the tables into engine strings
 * wherever an FString or TCHAR pointer is needed.
 */
#include "CoreMinimal.h"
#include "HAL/FileFaultInjection.h"
#include "Misc/Base64.h"
#include "Misc/SecureHash.h"

#include "CoreTestText.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
	// The test suite of RFC 1321, appendix A.5.
	struct FMd5Vector
	{
		const char* Input;
		const char* Digest;
	};
	const FMd5Vector Rfc1321Vectors[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"a", "0cc175b9c0f1b6a831c399e269772661"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
		{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
			"57edf4a22be3c955ac49da2e2107b67a"},
	};

	FString ToString(const char* Ascii)
	{
		return FString(Ascii);
	}
}

TEST(MD5, Rfc1321Vectors)
{
	for (const FMd5Vector& Vector : Rfc1321Vectors)
	{
		// These inputs are plain ASCII, so hashing the converted string and hashing the raw bytes
		// must give the same digest.
		EXPECT_EQ(ToUtf8(FMD5::HashAnsiString(*ToString(Vector.Input))), Vector.Digest) << Vector.Input;
		EXPECT_EQ(ToUtf8(FMD5::HashBytes(reinterpret_cast<const uint8*>(Vector.Input), std::strlen(Vector.Input))),
			Vector.Digest);
	}
}

TEST(MD5, StreamingEqualsOneShotAndRestartsAfterFinal)
{
	const char* Text = Rfc1321Vectors[6].Input;
	FMD5 MD5;
	for (const char* Cursor = Text; *Cursor != 0; Cursor += 7)
	{
		MD5.Update(reinterpret_cast<const uint8*>(Cursor), std::min<size_t>(7, std::strlen(Cursor)));
	}
	FMD5Hash Hash;
	Hash.Set(MD5);
	EXPECT_EQ(ToUtf8(LexToString(Hash)), Rfc1321Vectors[6].Digest);

	// Taking the hash above finished the first message. The same object now has to behave as if
	// new: leftover state from the 80-byte text would change the digest of "abc".
	MD5.Update(reinterpret_cast<const uint8*>("abc"), 3);
	FMD5Hash Again;
	Again.Set(MD5);
	EXPECT_EQ(ToUtf8(LexToString(Again)), Rfc1321Vectors[2].Digest);
}

TEST(MD5, HashFileStreamsAndReportsUnreadableFiles)
{
	const TestSupport::FScopedTempDir Dir;
	const std::filesystem::path Path = Dir.GetPath() / "data.bin";
	std::string Content;
	// Three mebibytes plus 17 bytes leaves an uneven tail after any power-of-two read buffer
	// larger than 16 bytes. Multiplying by the odd number 31 makes the low byte run through all
	// 256 values, line-end bytes included, which is why the file is opened in binary mode.
	for (int32 Index = 0; Index < 3 * 1024 * 1024 + 17; ++Index)
	{
		Content.push_back(static_cast<char>(Index * 31));
	}
	// The stream is a temporary, so it is flushed and closed at the end of this statement, before
	// HashFile opens the path.
	std::ofstream(Path, std::ios::binary) << Content;

	const FString Filename(Path.string().c_str());
	const FMD5Hash Hash = FMD5Hash::HashFile(*Filename);
	ASSERT_TRUE(Hash.IsValid());
	EXPECT_EQ(LexToString(Hash), FMD5::HashBytes(reinterpret_cast<const uint8*>(Content.data()), Content.size()));

	FMD5Hash Parsed;
	// Hash text is written in lower case, and parsing has to accept upper case as well.
	LexFromString(Parsed, *LexToString(Hash).ToUpper());
	EXPECT_EQ(Parsed, Hash);

	const FMD5Hash Missing = FMD5Hash::HashFile(*(FString(Dir.GetPath().string().c_str()) / TEXT("missing.bin")));
	EXPECT_FALSE(Missing.IsValid());
	EXPECT_EQ(ToUtf8(LexToString(Missing)), "");
	EXPECT_NE(Missing, Hash);

	// The file still exists with the same content, so this reaches the read failure path rather
	// than the missing file path. The injected fault is cleared afterwards so that it does not
	// affect later reads.
	FFileFaultInjection::MarkUnreadable(Filename);
	EXPECT_FALSE(FMD5Hash::HashFile(*Filename).IsValid());
	FFileFaultInjection::ClearAll();
	// Parsed still holds the valid hash from above, so a failed parse has to clear it rather than
	// leave the old value.
	LexFromString(Parsed, TEXT("not a hash"));
	EXPECT_FALSE(Parsed.IsValid());
}

TEST(Base64, EncodesAndDecodesBothAlphabets)
{
	struct FCase
	{
		const char* Bytes;
		const char* Standard;
		const char* UrlSafe;
	};
	// The input lengths cover the three padding cases: a remainder of one byte gives two
	// characters and "==", two bytes give three and "=", and three bytes give four with no
	// padding. The last row's bits split into 62, 63, 62, 63, the two values whose characters
	// differ between the alphabets.
	const FCase Cases[] = {
		{"", "", ""},
		{"f", "Zg==", "Zg"},
		{"fo", "Zm8=", "Zm8"},
		{"foo", "Zm9v", "Zm9v"},
		{"foob", "Zm9vYg==", "Zm9vYg"},
		{"\xfb\xff\xbf", "+/+/", "-_-_"},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<uint8> Bytes(reinterpret_cast<const uint8*>(Case.Bytes),
			static_cast<int32>(std::strlen(Case.Bytes)));
		EXPECT_EQ(ToUtf8(FBase64::Encode(Bytes)), Case.Standard);
		EXPECT_EQ(ToUtf8(FBase64::Encode(Bytes, EBase64Mode::UrlSafe)), Case.UrlSafe);
		// The size includes padding: four bytes, as in "foob", take two groups of four characters,
		// so 8.
		EXPECT_EQ(FBase64::GetEncodedDataSize(Bytes.Num()), std::strlen(Case.Standard));
		TArray<uint8> Decoded;
		EXPECT_TRUE(FBase64::Decode(ToString(Case.Standard), Decoded)) << Case.Standard;
		EXPECT_EQ(Decoded, Bytes);
		EXPECT_TRUE(FBase64::Decode(ToString(Case.UrlSafe), Decoded, EBase64Mode::UrlSafe)) << Case.UrlSafe;
		EXPECT_EQ(Decoded, Bytes);
		// URL-safe decoding also accepts padding, although encoding in that mode leaves it out.
		EXPECT_TRUE(FBase64::Decode(ToString(Case.Standard).Replace(TEXT("+"), TEXT("-")).Replace(TEXT("/"), TEXT("_")),
			Decoded, EBase64Mode::UrlSafe));
		EXPECT_EQ(Decoded, Bytes);
	}
	FString Text;
	EXPECT_TRUE(FBase64::Decode(FBase64::Encode(FString(TEXT("password"))), Text));
	EXPECT_EQ(ToUtf8(Text), "password");
}

TEST(Base64, RefusesTextThatIsNotAnEncoding)
{
	// Standard mode requires full padding, rejects spaces and foreign characters, and does not
	// take the URL-safe alphabet. In "Zh==" the h is 33, binary 100001, whose low four bits belong
	// to no byte and must be zero; "Zg==" is the valid spelling.
	const char* const Invalid[] = {"Zg", "Zg=", "Z===", "Zh==", "Zm9v!", "Zm 9v", "====", "-_-_"};
	for (const char* Text : Invalid)
	{
		// The array starts with known content to show that a refused decode leaves the caller's
		// output unchanged.
		TArray<uint8> Decoded = {1, 2, 3};
		EXPECT_FALSE(FBase64::Decode(ToString(Text), Decoded)) << Text;
		EXPECT_EQ(Decoded, (TArray<uint8>{1, 2, 3})) << Text;
	}
	TArray<uint8> Decoded;
	// Five characters leave one over after a group of four, and its six bits cannot form a byte.
	EXPECT_FALSE(FBase64::Decode(ToString("Zm9vY"), Decoded, EBase64Mode::UrlSafe));
	EXPECT_FALSE(FBase64::Decode(ToString("+/+/"), Decoded, EBase64Mode::UrlSafe));
}
