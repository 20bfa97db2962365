/*
 * Checks the byte format that FMemoryWriter produces and how FMemoryReader takes it back. One test
 * streams many types out and in again, one pins exact bytes, and the rest feed in damaged data or
 * an unsupported type and look for the archive's error state. Streaming has no field names to go
 * by, so reads must follow the order of the writes.
 */
#include "FileTestFixture.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

namespace
{
	// Built from a pointer range, so zero bytes inside the data are kept.
	std::string ToBytes(const TArray<uint8>& Bytes)
	{
		return std::string(Bytes.GetData(), Bytes.GetData() + Bytes.Num());
	}

	// Text is taken by value because the same << operator also loads, and so needs a string it may
	// modify.
	TArray<uint8> Save(FString Text)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Writer << Text;
		return Bytes;
	}

	TEST(Archive, ValuesRoundTripThroughMemory)
	{
		TArray<uint8> Bytes;
		{
			FMemoryWriter Writer(Bytes);
			EXPECT_TRUE(Writer.IsSaving());
			uint8 Byte = 0xAB;
			int32 Int = -5;
			uint64 Big = 0x0102030405060708ull;
			float Single = 1.5f;
			double Double = -2.25;
			bool bFlag = true;
			FString Ascii = TEXT("hello");
			FString Wide = TEXT("\u4E2D\u6587");
			FString Empty;
			FName Name = TEXT("SomeName");
			TArray<int32> Numbers = {1, 2, 3};
			TArray<FString> Texts = {TEXT("a"), TEXT("")};
			TMap<FString, int32> Map = {{TEXT("z"), 1}, {TEXT("a"), 2}};
			TSet<int32> Set = {3, 1};
			FText Text = FText::FromString(TEXT("shown"));
			Writer << Byte << Int << Big << Single << Double << bFlag << Ascii << Wide << Empty << Name << Numbers
				   << Texts << Map << Set << Text;
			EXPECT_FALSE(Writer.IsError());
		}

		FMemoryReader Reader(Bytes);
		EXPECT_TRUE(Reader.IsLoading());
		uint8 Byte = 0;
		int32 Int = 0;
		uint64 Big = 0;
		float Single = 0;
		double Double = 0;
		bool bFlag = false;
		// Starts with text so that loading an empty string is seen to overwrite the old content.
		FString Ascii, Wide, Empty = TEXT("stale");
		FName Name;
		TArray<int32> Numbers;
		TArray<FString> Texts;
		TMap<FString, int32> Map;
		TSet<int32> Set;
		FText Text;
		Reader << Byte << Int << Big << Single << Double << bFlag << Ascii << Wide << Empty << Name << Numbers << Texts
			   << Map << Set << Text;
		EXPECT_FALSE(Reader.IsError());
		// Reaching the end without an error shows that reading consumed exactly what was written.
		EXPECT_TRUE(Reader.AtEnd());
		EXPECT_EQ(Byte, 0xAB);
		EXPECT_EQ(Int, -5);
		EXPECT_EQ(Big, 0x0102030405060708ull);
		EXPECT_EQ(Single, 1.5f);
		EXPECT_EQ(Double, -2.25);
		EXPECT_TRUE(bFlag);
		EXPECT_EQ(Ascii, TEXT("hello"));
		EXPECT_EQ(Wide, TEXT("\u4E2D\u6587"));
		EXPECT_TRUE(Empty.IsEmpty());
		// The different case is deliberate: names compare without it.
		EXPECT_EQ(Name, FName(TEXT("somename")));
		EXPECT_EQ(Numbers, TArray<int32>({1, 2, 3}));
		EXPECT_EQ(Texts, TArray<FString>({TEXT("a"), TEXT("")}));
		// Comparing arrays checks order too: "z" stays before "a", so insertion order survives the
		// round trip.
		EXPECT_EQ(Map.Array(), (TMap<FString, int32>({{TEXT("z"), 1}, {TEXT("a"), 2}}).Array()));
		EXPECT_EQ(Set.Array(), TArray<int32>({3, 1}));
		EXPECT_EQ(Text.ToString(), TEXT("shown"));
	}

	TEST(Archive, StringsAreStoredWithASignedCountAndATerminator)
	{
		EXPECT_EQ(ToBytes(Save(TEXT(""))), std::string("\0\0\0\0", 4));
		// The count includes the terminator: "ab" stores 3, then three bytes, 7 in all. The
		// explicit lengths keep std::string from stopping at the first zero.
		EXPECT_EQ(ToBytes(Save(TEXT("ab"))), std::string("\3\0\0\0ab\0", 7));
		// A negative count marks two-byte units: one character plus terminator is -2, stored as FE
		// FF FF FF, then 2 * 2 bytes, 8 in all.
		EXPECT_EQ(ToBytes(Save(TEXT("\u00E9"))), std::string("\xFE\xFF\xFF\xFF\xE9\0\0\0", 8));

		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		bool bFlag = true;
		Writer << bFlag;
		// A bool takes four bytes, not one.
		EXPECT_EQ(ToBytes(Bytes), std::string("\1\0\0\0", 4));
	}

	TEST(Archive, DamagedDataSetsTheErrorInsteadOfReadingOn)
	{
		struct FCase
		{
			const char* What;
			std::string Bytes;
		};
		// The counts are the largest int32, the smallest int32 (whose negation does not fit an
		// int32), and 2 with no zero at the end; the last case has two of the count's four bytes.
		// The first literal is split because "\x7Fab" would read as a single hex escape.
		const FCase Cases[] = {
			{"string count beyond the data",
				std::string("\xFF\xFF\xFF\x7F"
							"ab",
					6)},
			{"wide string count beyond the data", std::string("\0\0\0\x80", 4)},
			{"string without terminator", std::string("\2\0\0\0ab", 6)},
			{"truncated value", std::string("\1\0", 2)},
		};
		for (const FCase& Case : Cases)
		{
			const TArray<uint8> Bytes(reinterpret_cast<const uint8*>(Case.Bytes.data()),
				static_cast<int32>(Case.Bytes.size()));
			FMemoryReader Reader(Bytes);
			FString Text;
			Reader << Text;
			EXPECT_TRUE(Reader.IsError()) << Case.What;
		}

		// Little-endian 0x0FFFFFFF claims 268435455 elements with two bytes left. The container
		// must come out empty, not sized to the claim.
		const TArray<uint8> HugeCount = {0xFF, 0xFF, 0xFF, 0x0F, 1, 2};
		FMemoryReader ArrayReader(HugeCount);
		TArray<int32> Numbers;
		ArrayReader << Numbers;
		EXPECT_TRUE(ArrayReader.IsError());
		EXPECT_TRUE(Numbers.IsEmpty());

		FMemoryReader MapReader(HugeCount);
		TMap<int32, int32> Map;
		MapReader << Map;
		EXPECT_TRUE(MapReader.IsError());
		EXPECT_TRUE(Map.IsEmpty());

		// Only 0 and 1 are accepted as a stored bool.
		const TArray<uint8> NotABool = {2, 0, 0, 0};
		FMemoryReader BoolReader(NotABool);
		bool bFlag = false;
		BoolReader << bFlag;
		EXPECT_TRUE(BoolReader.IsError());

		const TArray<uint8> Short = {1};
		FMemoryReader ShortReader(Short);
		int32 Value = 99;
		ShortReader << Value;
		EXPECT_TRUE(ShortReader.IsError());
		// A failed read zeroes the value; it does not leave the 99.
		EXPECT_EQ(Value, 0);
	}

	TEST(Archive, ObjectReferencesNeedAnArchiveThatKnowsObjects)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		// Even a null reference is an error for a plain memory archive, and Close then reports the
		// failure.
		UObject* Object = nullptr;
		Writer << Object;
		EXPECT_TRUE(Writer.IsError());
		EXPECT_FALSE(Writer.Close());
	}
}
