/*
 * Checks how JSON text becomes a tree of values, which input is refused, and how that tree behaves
 * when read, written back and freed. Tests that only need the tree go through ParseObject, which
 * gives null on failure; those that need the error message hold on to the reader. The deep-tree
 * test builds its values by hand, because the reader refuses such nesting.
 */
#include "JsonTestHelpers.h"
#include "Testing/StringTesting.h"
#include "Misc/OutputDevice.h"
#include "Policies/CondensedJsonPrintPolicy.h"

namespace
{
	// Lists the names in the order in which Values iterates, so comparing the result checks order
	// as well as content.
	TArray<FString> MemberNames(const FJsonObject& Object)
	{
		TArray<FString> Names;
		for (const auto& Member : Object.Values)
		{
			Names.Add(Member.Key);
		}
		return Names;
	}

	TEST(JsonReader, KeepsMembersInDocumentOrder)
	{
		// The names are not in alphabetical order at either level, so a container that sorted them
		// would fail.
		const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"z\": 1, \"a\": 2, \"m\": {\"y\": 1, \"b\": 2}}"));
		ASSERT_TRUE(Object.IsValid());
		EXPECT_EQ(MemberNames(*Object), (TArray<FString>{TEXT("z"), TEXT("a"), TEXT("m")}));
		EXPECT_EQ(MemberNames(*Object->GetObjectField(TEXT("m"))), (TArray<FString>{TEXT("y"), TEXT("b")}));
	}

	TEST(JsonReader, ALaterDuplicateReplacesTheEarlierComparedWithoutCase)
	{
		const TSharedPtr<FJsonObject> Object =
			ParseObject(TEXT("{\"Path\": \"first\", \"other\": 0, \"PATH\": \"second\", \"path\": \"third\"}"));
		ASSERT_TRUE(Object.IsValid());
		// "Path", "PATH" and "path" count as one member, which together with "other" makes two.
		EXPECT_EQ(Object->Values.Num(), 2);
		// The first spelling and the first position survive while the value comes from the last
		// duplicate. The comparison uses std::string because FString equality ignores case and
		// would accept "PATH" too.
		EXPECT_EQ(ToStdString(MemberNames(*Object)[0]), ToStdString(FString(TEXT("Path"))));
		EXPECT_EQ(Object->GetStringField(TEXT("path")), TEXT("third"));
	}

	TEST(JsonReader, MalformedTextFailsWithAMessage)
	{
		// Covers blank input, text that ends too early, a missing value, a trailing comma, text
		// after the document, single quotes, non-JSON text and a misspelt literal.
		const TCHAR* Cases[] = {
			TEXT(""),
			TEXT("   "),
			TEXT("{"),
			TEXT("{\"a\":}"),
			TEXT("{\"a\":1,}"),
			TEXT("{\"a\":1} trailing"),
			TEXT("{'a':1}"),
			TEXT("<html><body>Internal error</body></html>"),
			TEXT("{\"a\":\"unterminated}"),
			TEXT("{\"a\":nul}"),
		};
		for (const TCHAR* Case : Cases)
		{
			const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Case);
			TSharedPtr<FJsonObject> Object;
			EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object)) << FTCHARToUTF8(Case).Get();
			EXPECT_FALSE(Reader->GetErrorMessage().IsEmpty()) << FTCHARToUTF8(Case).Get();
		}
	}

	TEST(JsonReader, TopLevelKindMustMatchTheTarget)
	{
		TSharedPtr<FJsonObject> Object;
		// Both texts are valid JSON; they fail only because the target is an object.
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("[1, 2]")), Object));
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("\"text\"")), Object));

		TArray<TSharedPtr<FJsonValue>> Array;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("[1, \"a\", null]")), Array));
		EXPECT_EQ(Array.Num(), 3);
		EXPECT_TRUE(Array[2]->IsNull());
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{}")), Array));

		TSharedPtr<FJsonValue> Value;
		// The value overload takes a bare number as a whole document, with blanks around it.
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT(" 12.5 ")), Value));
		EXPECT_EQ(Value->Type, EJson::Number);
		EXPECT_EQ(Value->AsNumber(), 12.5);
	}

	TEST(JsonReader, DecodesEscapesAndNonAscii)
	{
		const TSharedPtr<FJsonObject> Object =
			ParseObject(TEXT("{\"s\": \"a\\\"b\\\\c\\/d\\n\\u4e2d\\ud83d\\ude00\", \"t\": \"粗超度 ✅\"}"));
		ASSERT_TRUE(Object.IsValid());
		EXPECT_EQ(ToStdString(Object->GetStringField(TEXT("s"))), ToStdString(FString(TEXT("a\"b\\c/d\n中😀"))));
		EXPECT_EQ(ToStdString(Object->GetStringField(TEXT("t"))), ToStdString(FString(TEXT("粗超度 ✅"))));
	}

	TEST(JsonReader, RoundTripsThroughBothLayouts)
	{
		// Written just as the condensed layout prints it, so the output can be compared with it
		// character by character. The fraction .125 is exact in binary, and 12345678901 needs more
		// than 32 bits.
		const FString Source = TEXT(
			"{\"token\":\"abc\",\"user_id\":42,\"mtime\":1700000000.125,\"flags\":[true,false,null],"
			"\"files\":[{\"path\":\"Maps/a b.uasset\",\"size\":12345678901}],\"owners\":{\"12\":\"dev\",\"3\":\"其他\"},\"empty\":{},\"none\":[]}");
		const TSharedPtr<FJsonObject> Original = ParseObject(Source);
		ASSERT_TRUE(Original.IsValid());

		const FString Condensed = WriteObject<TCondensedJsonPrintPolicy<TCHAR>>(Original.ToSharedRef());
		EXPECT_EQ(ToStdString(Condensed), ToStdString(Source));

		// The pretty text differs from the source in white space, so it is parsed again and the
		// trees are compared instead.
		const TSharedPtr<FJsonObject> FromPretty = ParseObject(WriteObject(Original.ToSharedRef()));
		ASSERT_TRUE(FromPretty.IsValid());
		EXPECT_TRUE(FJsonValue::CompareEqual(FJsonValueObject(Original), FJsonValueObject(FromPretty)));
		EXPECT_EQ(MemberNames(*FromPretty), MemberNames(*Original));
	}

	// Collects error lines for as long as it is in scope. The destructor must unregister it, or
	// the redirector would keep a pointer to a dead object.
	class FCapturedErrors : public FOutputDevice
	{
	public:
		FCapturedErrors() { FOutputDeviceRedirector::Get()->AddOutputDevice(this); }
		~FCapturedErrors() { FOutputDeviceRedirector::Get()->RemoveOutputDevice(this); }

		virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			if (Verbosity == ELogVerbosity::Error)
			{
				Lines.Add(Message);
			}
		}

		TArray<FString> Lines;
	};

	TEST(JsonObject, GetAccessorsLogAndReturnDefaultsForMissingOrMistypedMembers)
	{
		const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"list\": \"not a list\"}"));
		ASSERT_TRUE(Object.IsValid());
		// Created after parsing, so only lines logged from here on are collected.
		FCapturedErrors Errors;

		EXPECT_EQ(Object->GetStringField(TEXT("missing")), TEXT(""));
		EXPECT_EQ(Object->GetNumberField(TEXT("missing")), 0.0);
		EXPECT_FALSE(Object->GetBoolField(TEXT("missing")));
		EXPECT_EQ(Object->GetArrayField(TEXT("list")).Num(), 0);
		EXPECT_FALSE(Object->GetObjectField(TEXT("list")).IsValid());

		// Five accessor calls fail above, and at least one line is expected for each; more are
		// allowed.
		EXPECT_GE(Errors.Lines.Num(), 5);
	}
}

namespace
{
	// Nested(2, "[", "]") gives {"files": [[]]}. With {"a": as Open the innermost member has no
	// value, so that text is not valid JSON at any depth above zero.
	FString Nested(int32 Depth, const TCHAR* Open, const TCHAR* Close)
	{
		FString Text = FString(TEXT("{\"files\": "));
		for (int32 Level = 0; Level < Depth; ++Level)
		{
			Text += Open;
		}
		for (int32 Level = 0; Level < Depth; ++Level)
		{
			Text += Close;
		}
		return Text + TEXT("}");
	}

	TEST(JsonReader, DocumentsNestedBeyondTheLimitFailWithAMessage)
	{
		// The top-level object is one level; 511 more still read.
		EXPECT_TRUE(ParseObject(Nested(511, TEXT("["), TEXT("]"))).IsValid());
		struct FCase
		{
			int32 Depth;
			const TCHAR* Open;
			const TCHAR* Close;
		};
		// With the top-level object, 512 arrays make 513 levels, one too many. The depth of 300000
		// would be hard on a reader that recursed without a limit. In the object case the limit
		// must be reported before the missing innermost value is reached.
		for (const FCase& Case : {FCase{512, TEXT("["), TEXT("]")}, FCase{300000, TEXT("["), TEXT("]")},
				 FCase{300000, TEXT("{\"a\":"), TEXT("}")}})
		{
			TSharedPtr<FJsonObject> Object;
			const TSharedRef<TJsonReader<TCHAR>> Reader =
				TJsonReaderFactory<TCHAR>::Create(Nested(Case.Depth, Case.Open, Case.Close));
			EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object)) << Case.Depth;
			EXPECT_TRUE(Reader->GetErrorMessage().Contains(TEXT("nested deeper than 512 levels")))
				<< TCHAR_TO_UTF8(*Reader->GetErrorMessage());
		}
	}

	TEST(JsonReader, ADeepTreeIsFreedWithoutRunningOutOfStack)
	{
		// Built from the inside out: each pass wraps the previous root, so building needs no
		// recursion. Arrays and objects alternate, so freeing has to cope with both kinds.
		TSharedPtr<FJsonValue> Root = MakeShared<FJsonValueNull>();
		for (int32 Level = 0; Level < 1000000; ++Level)
		{
			if (Level % 2 == 0)
			{
				Root = MakeShared<FJsonValueArray>(
					TArray<TSharedPtr<FJsonValue>>{Root, MakeShared<FJsonValueNumber>(Level)});
				continue;
			}
			const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
			Object->SetField(TEXT("inner"), Root);
			Root = MakeShared<FJsonValueObject>(Object);
		}
		// Dropping the root releases the whole chain. Freeing it with nested destructor calls
		// would overflow the stack and end the process, so reaching the next line is the test.
		Root.Reset();
		SUCCEED();
	}
}
