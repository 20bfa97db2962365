/*
 * Compares the writer's output with exact expected text. One object tree is printed in both the
 * pretty and the condensed layout, and small objects cover escaping, UTF-8 and number text. These
 * go through WriteObject, which also expects the writer to close successfully. The last two tests
 * call the writer directly, because they check when the text is handed over and what Close
 * reports.
 */
#include "JsonTestHelpers.h"
#include "Testing/StringTesting.h"
#include "Policies/CondensedJsonPrintPolicy.h"

namespace
{
	/** The members a login session file holds, with nested arrays and objects of each kind. */
	TSharedRef<FJsonObject> MakeSessionLikeObject()
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("server_url"), TEXT("http://127.0.0.1:8080/"));
		Object->SetStringField(TEXT("username"), TEXT("开发者"));
		Object->SetNumberField(TEXT("user_id"), 42);
		// Strings are not short values, so in the pretty layout these elements take a line each,
		// unlike the numbers further down.
		Object->SetArrayField(TEXT("chunk_ids"),
			{MakeShared<FJsonValueString>(TEXT("3")), MakeShared<FJsonValueString>(TEXT("12"))});
		TSharedPtr<FJsonObject> Owner = MakeShared<FJsonObject>();
		Owner->SetStringField(TEXT("chunk"), TEXT("12"));
		Owner->SetStringField(TEXT("owner"), TEXT("dev"));
		Object->SetArrayField(TEXT("chunk_owners"), {MakeShared<FJsonValueObject>(Owner)});
		TSharedPtr<FJsonObject> Nested = MakeShared<FJsonObject>();
		Nested->SetBoolField(TEXT("ok"), true);
		Object->SetObjectField(TEXT("nested"), Nested);
		// Numbers and null are short values, so this array stays on one line.
		Object->SetArrayField(TEXT("numbers"),
			{MakeShared<FJsonValueNumber>(1), MakeShared<FJsonValueNumber>(2.5), MakeShared<FJsonValueNull>()});
		// The empty array and the empty object are both here because their pretty forms differ:
		// the array stays on one line, the object spans two.
		Object->SetArrayField(TEXT("empty"), {});
		Object->SetObjectField(TEXT("none"), MakeShared<FJsonObject>());
		return Object;
	}

	TEST(JsonWriter, PrettyLayoutIsTabsAndCrLfWithOneMemberPerLine)
	{
		// An array's bracket stays on the line of its name, while the brace of "nested" and "none"
		// moves to the next line, with no space left after the colon. The text ends at the last
		// brace without a line end.
		const FString Expected = TEXT("{\r\n"
									  "\t\"server_url\": \"http://127.0.0.1:8080/\",\r\n"
									  "\t\"username\": \"开发者\",\r\n"
									  "\t\"user_id\": 42,\r\n"
									  "\t\"chunk_ids\": [\r\n"
									  "\t\t\"3\",\r\n"
									  "\t\t\"12\"\r\n"
									  "\t],\r\n"
									  "\t\"chunk_owners\": [\r\n"
									  "\t\t{\r\n"
									  "\t\t\t\"chunk\": \"12\",\r\n"
									  "\t\t\t\"owner\": \"dev\"\r\n"
									  "\t\t}\r\n"
									  "\t],\r\n"
									  "\t\"nested\":\r\n"
									  "\t{\r\n"
									  "\t\t\"ok\": true\r\n"
									  "\t},\r\n"
									  "\t\"numbers\": [ 1, 2.5, null ],\r\n"
									  "\t\"empty\": [ ],\r\n"
									  "\t\"none\":\r\n"
									  "\t{\r\n"
									  "\t}\r\n"
									  "}");
		EXPECT_EQ(ToStdString(WriteObject(MakeSessionLikeObject())), ToStdString(Expected));
	}

	TEST(JsonWriter, CondensedLayoutHasNoWhiteSpace)
	{
		// The same members in the same order as in the pretty text; only the white space differs,
		// since the print policy alone decides it.
		const FString Expected = TEXT(
			"{\"server_url\":\"http://127.0.0.1:8080/\",\"username\":\"开发者\",\"user_id\":42,\"chunk_ids\":[\"3\",\"12\"],"
			"\"chunk_owners\":[{\"chunk\":\"12\",\"owner\":\"dev\"}],\"nested\":{\"ok\":true},\"numbers\":[1,2.5,null],\"empty\":[],\"none\":{}}");
		EXPECT_EQ(ToStdString(WriteObject<TCondensedJsonPrintPolicy<TCHAR>>(MakeSessionLikeObject())),
			ToStdString(Expected));
	}

	TEST(JsonWriter, Utf8FormHasNoByteOrderMark)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("name"), TEXT("用户✅"));
		const FString Text = WriteObject<TCondensedJsonPrintPolicy<TCHAR>>(Object);
		const FTCHARToUTF8 Utf8(*Text, Text.Len());

		// The three characters take three UTF-8 bytes each. The whole converted length is
		// compared, so a byte order mark before the brace would make this fail.
		EXPECT_EQ(std::string(Utf8.Get(), Utf8.Length()), "{\"name\":\"\xE7\x94\xA8\xE6\x88\xB7\xE2\x9C\x85\"}");
	}

	TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharactersOnly)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("a\"b"), TEXT("q\" b\\ /path\r\n\t\b\f\x01 é"));
		EXPECT_EQ(ToStdString(WriteObject<TCondensedJsonPrintPolicy<TCHAR>>(Object)),
			ToStdString(FString(TEXT("{\"a\\\"b\":\"q\\\" b\\\\ /path\\r\\n\\t\\b\\f\\u0001 é\"}"))));
	}

	TEST(JsonWriter, NumbersUseTheShortestExactText)
	{
		struct FCase
		{
			double Value;
			const TCHAR* Text;
		};
		// Whole numbers print without a decimal point, and 0.1 prints as the fewest digits that
		// read back as the same double. Exponents carry a sign and at least two digits, hence
		// 1.5e-07.
		const FCase Cases[] = {
			{42.0, TEXT("42")},
			{-3.0, TEXT("-3")},
			{0.1, TEXT("0.1")},
			{1700000000.123, TEXT("1700000000.123")},
			{1700000000123.0, TEXT("1700000000123")},
			{1e300, TEXT("1e+300")},
			{1.5e-7, TEXT("1.5e-07")},
		};
		for (const FCase& Case : Cases)
		{
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			Object->SetNumberField(TEXT("n"), Case.Value);
			EXPECT_EQ(WriteObject<TCondensedJsonPrintPolicy<TCHAR>>(Object),
				FString(TEXT("{\"n\":")) + Case.Text + TEXT("}"));
		}
	}

	TEST(JsonWriter, WritesTokenByTokenIntoTheStringWhenClosed)
	{
		FString Text;
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
		Writer->WriteObjectStart();
		Writer->WriteValue(TEXT("username"), TEXT("dev"));
		Writer->WriteValue(TEXT("count"), 3);
		// The string array overload opens and closes the array itself, so the object is again the
		// innermost scope for the next call.
		Writer->WriteValue(TEXT("ids"), TArray<FString>{TEXT("1"), TEXT("2")});
		Writer->WriteNull(TEXT("nothing"));
		Writer->WriteObjectEnd();
		// The text stays in the writer's own buffer until Close, even though the document is
		// already complete.
		EXPECT_TRUE(Text.IsEmpty());

		EXPECT_TRUE(Writer->Close());
		EXPECT_EQ(ToStdString(Text),
			ToStdString(FString(TEXT(
				"{\r\n\t\"username\": \"dev\",\r\n\t\"count\": 3,\r\n\t\"ids\": [\r\n\t\t\"1\",\r\n\t\t\"2\"\r\n\t],\r\n\t\"nothing\": null\r\n}"))));
	}

	TEST(JsonWriter, CloseFailsWhileAScopeIsOpen)
	{
		FString Text;
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
		Writer->WriteObjectStart();
		// Leaves two scopes open, the object and the array inside it; either alone would make
		// Close return false.
		Writer->WriteArrayStart(TEXT("a"));
		EXPECT_FALSE(Writer->Close());
	}
}
