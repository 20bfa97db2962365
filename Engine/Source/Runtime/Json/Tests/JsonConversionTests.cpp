/*
 * Checks what happens when a parsed JSON member is asked for as another type: numbers as integers,
 * scalars as text, and members as booleans, arrays or objects. The tests share one document text
 * but parse it afresh, so removing a member in one does not affect the others. Tables pair a
 * member name with the expected success flag and the expected output, failing reads included.
 */
#include "JsonTestHelpers.h"

namespace
{
	// The value 30000000000 lies above both 32-bit ranges but fits int64, "numtext" holds digits
	// inside a string, and "list" mixes kinds that do and do not read as text.
	const TCHAR* const ConversionDocument = TEXT(
		"{\"int\": 42, \"frac\": 12.9, \"neg\": -3.7, \"big\": 30000000000, \"numtext\": \"42\", \"word\": \"abc\","
		" \"yes\": true, \"nothing\": null, \"list\": [\"a\", 7, true, null, {}], \"obj\": {\"k\": 1}, \"half\": 2.5}");

	TEST(JsonConversions, NumbersBecomeIntegersTruncatedTowardZeroWhenTheyFit)
	{
		const TSharedPtr<FJsonObject> Object = ParseObject(ConversionDocument);
		ASSERT_TRUE(Object.IsValid());
		struct FCase
		{
			const TCHAR* Field;
			bool bInt32;
			int32 Int32;
			bool bInt64;
			int64 Int64;
			// Only success is compared for uint32, so no expected value is kept.
			bool bUInt32;
		};
		// Failing rows expect 0, the value the variables start with. Truncation toward zero turns
		// -3.7 into -3, where rounding down would give -4, and the negative result does not fit
		// uint32.
		const FCase Cases[] = {
			{TEXT("int"), true, 42, true, 42, true},
			{TEXT("frac"), true, 12, true, 12, true},
			{TEXT("neg"), true, -3, true, -3, false},
			{TEXT("half"), true, 2, true, 2, true},
			{TEXT("big"), false, 0, true, 30000000000LL, false},
			{TEXT("numtext"), true, 42, true, 42, true},
			{TEXT("yes"), true, 1, true, 1, true},
			{TEXT("word"), false, 0, false, 0, false},
			{TEXT("nothing"), false, 0, false, 0, false},
			{TEXT("list"), false, 0, false, 0, false},
			{TEXT("missing"), false, 0, false, 0, false},
		};
		for (const FCase& Case : Cases)
		{
			const std::string Name = FTCHARToUTF8(Case.Field).Get();
			int32 Int32 = 0;
			int64 Int64 = 0;
			uint32 UInt32 = 0;
			EXPECT_EQ(Object->TryGetNumberField(Case.Field, Int32), Case.bInt32) << Name;
			EXPECT_EQ(Int32, Case.Int32) << Name;
			EXPECT_EQ(Object->TryGetNumberField(Case.Field, Int64), Case.bInt64) << Name;
			EXPECT_EQ(Int64, Case.Int64) << Name;
			EXPECT_EQ(Object->TryGetNumberField(Case.Field, UInt32), Case.bUInt32) << Name;
		}
		EXPECT_EQ(Object->GetIntegerField(TEXT("frac")), 12);
		EXPECT_EQ(Object->GetIntegerField(TEXT("neg")), -3);
	}

	TEST(JsonConversions, ValuesReadAsText)
	{
		const TSharedPtr<FJsonObject> Object = ParseObject(ConversionDocument);
		ASSERT_TRUE(Object.IsValid());
		struct FCase
		{
			const TCHAR* Field;
			bool bText;
			const TCHAR* Text;
		};
		// Null has no text form: the read fails instead of giving "null", and the output stays
		// empty.
		const FCase Cases[] = {
			{TEXT("word"), true, TEXT("abc")},
			{TEXT("int"), true, TEXT("42")},
			{TEXT("frac"), true, TEXT("12.9")},
			{TEXT("big"), true, TEXT("30000000000")},
			{TEXT("yes"), true, TEXT("true")},
			{TEXT("nothing"), false, TEXT("")},
			{TEXT("list"), false, TEXT("")},
			{TEXT("obj"), false, TEXT("")},
			{TEXT("missing"), false, TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			FString Text;
			EXPECT_EQ(Object->TryGetStringField(Case.Field, Text), Case.bText) << FTCHARToUTF8(Case.Field).Get();
			EXPECT_EQ(Text, Case.Text) << FTCHARToUTF8(Case.Field).Get();
		}

		TArray<FString> Strings;
		EXPECT_TRUE(Object->TryGetStringArrayField(TEXT("list"), Strings));
		// Of the five elements, null and {} are left out, yet the call succeeds.
		EXPECT_EQ(Strings, (TArray<FString>{TEXT("a"), TEXT("7"), TEXT("true")}));
		EXPECT_FALSE(Object->TryGetStringArrayField(TEXT("word"), Strings));
	}

	TEST(JsonConversions, KindsAndContainers)
	{
		const TSharedPtr<FJsonObject> Object = ParseObject(ConversionDocument);
		ASSERT_TRUE(Object.IsValid());

		bool bValue = false;
		EXPECT_TRUE(Object->TryGetBoolField(TEXT("yes"), bValue));
		EXPECT_TRUE(bValue);
		EXPECT_FALSE(Object->TryGetBoolField(TEXT("nothing"), bValue));
		EXPECT_FALSE(Object->TryGetBoolField(TEXT("list"), bValue));

		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		EXPECT_TRUE(Object->TryGetArrayField(TEXT("list"), Array));
		ASSERT_NE(Array, nullptr);
		// Unlike the string read, the array itself keeps its null and {} elements.
		EXPECT_EQ(Array->Num(), 5);
		EXPECT_FALSE(Object->TryGetArrayField(TEXT("word"), Array));

		const TSharedPtr<FJsonObject>* Inner = nullptr;
		EXPECT_TRUE(Object->TryGetObjectField(TEXT("obj"), Inner));
		EXPECT_EQ((*Inner)->GetNumberField(TEXT("k")), 1.0);
		EXPECT_FALSE(Object->TryGetObjectField(TEXT("list"), Inner));

		EXPECT_TRUE(Object->HasField(TEXT("NOTHING")));
		EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("nothing")));
		// HasTypedField looks at the stored kind without converting, so the quoted 42 is a String
		// even though it also reads as a number.
		EXPECT_TRUE(Object->HasTypedField<EJson::String>(TEXT("numtext")));
		EXPECT_FALSE(Object->HasTypedField<EJson::Number>(TEXT("numtext")));
		EXPECT_FALSE(Object->HasField(TEXT("missing")));

		// Removal ignores case as lookup does: "Int" takes away "int".
		Object->RemoveField(TEXT("Int"));
		EXPECT_FALSE(Object->HasField(TEXT("int")));
	}
}
