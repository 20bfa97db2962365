/*
 * Checks what the parser makes of header text: enums, structs, classes, interfaces, and the errors
 * for text it refuses. Three tests read the shared sample header from disk and compare its
 * declarations by position, so reordering or adding reflected members there breaks them. The
 * others pass short inline sources, where the line numbers can be counted from the newlines. Lists
 * are checked for size with ASSERT before being indexed, which stops a test before it reads past
 * the end.
 */
#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace HeaderTool;

namespace
{
	std::string ReadTestHeader(const std::string& Name)
	{
		std::ifstream Stream(std::string(HEADERTOOL_TEST_HEADERS) + "/" + Name);
		std::ostringstream Buffer;
		Buffer << Stream.rdbuf();
		return Buffer.str();
	}

	// Returns a reference into Header, so the header must outlive it; passing a temporary would
	// leave it dangling. A missing name throws, which ends the test with that name in the message.
	const FTypeDecl& FindType(const FParsedHeader& Header, const std::string& Name)
	{
		for (const FTypeDecl& Type : Header.Types)
		{
			if (Type.Name == Name)
			{
				return Type;
			}
		}
		throw std::runtime_error("no type " + Name);
	}

	std::string Meta(const FSpecifiers& Specifiers, const std::string& Key)
	{
		for (const auto& [Name, Value] : Specifiers.Meta)
		{
			if (Name == Key)
			{
				return Value;
			}
		}
		// Differs from the empty string because a key without a value, such as Hidden, is present
		// with an empty value.
		return "<absent>";
	}
}

TEST(HeaderParser, ReadsEnumsWithGapsAndEntryMetadata)
{
	const FParsedHeader Header = ParseHeader(ReadTestHeader("Sample.h"));
	ASSERT_EQ(Header.Enums.size(), 2u);

	const FEnumDecl& Mode = Header.Enums[0];
	EXPECT_EQ(Mode.Name, "ESampleMode");
	EXPECT_EQ(Mode.Form, EEnumForm::Scoped);
	EXPECT_EQ(Mode.UnderlyingType, "uint8");
	// The documentation comment above the enum becomes its ToolTip, without the comment marks.
	EXPECT_EQ(Meta(Mode.Specifiers, "ToolTip"), "Ways to blend.");
	ASSERT_EQ(Mode.Entries.size(), 4u);
	EXPECT_EQ(Mode.Entries[0].Name, "First");
	EXPECT_EQ(Meta(Mode.Entries[0].Specifiers, "DisplayName"), "The First");
	EXPECT_EQ(Mode.Entries[1].Name, "Face");
	EXPECT_EQ(Meta(Mode.Entries[1].Specifiers, "ToolTip"), "Gap before");
	// Hidden is both the entry's name and a valueless key in its UMETA; "<absent>" here would mean
	// the key was lost.
	EXPECT_EQ(Meta(Mode.Entries[3].Specifiers, "Hidden"), "");

	const FEnumDecl& Legacy = Header.Enums[1];
	EXPECT_EQ(Legacy.Name, "ELegacySample");
	// The name comes from the namespace, not from the inner enum, which is called Type.
	EXPECT_EQ(Legacy.Form, EEnumForm::Namespaced);
	ASSERT_EQ(Legacy.Entries.size(), 2u);
	EXPECT_EQ(Legacy.Entries[1].Name, "Beta");
}

TEST(HeaderParser, ReadsStructPropertiesWithSpecifiersAndMetadata)
{
	const FParsedHeader Header = ParseHeader(ReadTestHeader("Sample.h"));
	const FTypeDecl& Row = FindType(Header, "FSampleRow");
	EXPECT_EQ(Row.Kind, ETypeKind::Struct);
	EXPECT_EQ(Row.Api, "SAMPLE_API");
	EXPECT_EQ(Row.Super, "FTableRowBase");
	EXPECT_EQ(Row.BodyLine, 32);
	// NotReflected has no UPROPERTY and is not counted.
	ASSERT_EQ(Row.Properties.size(), 7u);

	const FPropertyDecl& Volume = Row.Properties[0];
	EXPECT_EQ(Volume.Name, "Volume");
	EXPECT_EQ(Volume.Type, "float");
	EXPECT_TRUE(Volume.Specifiers.Has("EditAnywhere"));
	EXPECT_EQ(Volume.Specifiers.Get("Category"), "Config|Sound");
	EXPECT_EQ(Meta(Volume.Specifiers, "ClampMin"), "0");
	// ClampMax is written without quotes in the header, yet is stored as text like the quoted
	// ClampMin.
	EXPECT_EQ(Meta(Volume.Specifiers, "ClampMax"), "1.5");
	EXPECT_EQ(Meta(Volume.Specifiers, "DisplayName"), "头?");
	EXPECT_EQ(Meta(Volume.Specifiers, "ToolTip"), "How loud it is.");

	const FPropertyDecl& Enabled = Row.Properties[1];
	EXPECT_TRUE(Enabled.bBitfield);
	EXPECT_EQ(Meta(Enabled.Specifiers, "EditCondition"), "bEnabled && Count > 0");
	EXPECT_EQ(Meta(Enabled.Specifiers, "InlineEditConditionToggle"), "");

	// Types are rebuilt from tokens, so the space after the comma in the source is gone.
	EXPECT_EQ(Row.Properties[2].Type, "TMap<FName,TObjectPtr<UTexture>>");
	EXPECT_EQ(Row.Properties[3].Name, "Slots");
	EXPECT_EQ(Row.Properties[4].Name, "Counts");
	// The array bounds of Slots and the brace initialiser of Counts must not end up in the names.
	EXPECT_EQ(Row.Properties[5].Name, "OldCount_DEPRECATED");
	EXPECT_FALSE(Row.Properties[5].bEditorOnly);
	// Guid stands inside WITH_EDITORONLY_DATA; the property before it does not, so the flag must
	// start at the condition.
	EXPECT_TRUE(Row.Properties[6].bEditorOnly);
}

TEST(HeaderParser, ReadsClassFunctionsAndTheirParameters)
{
	const FParsedHeader Header = ParseHeader(ReadTestHeader("Sample.h"));
	const FTypeDecl& Object = FindType(Header, "USampleObject");
	EXPECT_EQ(Object.Kind, ETypeKind::Class);
	EXPECT_EQ(Object.Super, "UObject");
	// The first base is kept as Super and the rest go to OtherBases, in source order.
	ASSERT_EQ(Object.OtherBases.size(), 1u);
	EXPECT_EQ(Object.OtherBases[0], "ISampleInterface");
	EXPECT_EQ(Object.Specifiers.Get("Config"), "Engine");
	EXPECT_EQ(Meta(Object.Specifiers, "DisplayName"), "Sample Object");
	ASSERT_EQ(Object.Functions.size(), 4u);

	const FFunctionDecl& Add = Object.Functions[0];
	EXPECT_TRUE(Add.bStatic);
	EXPECT_EQ(Add.ReturnType, "int32");
	ASSERT_EQ(Add.Params.size(), 2u);
	EXPECT_EQ(Add.Params[1].Name, "B");
	EXPECT_TRUE(Add.Params[1].bConst);
	EXPECT_TRUE(Add.Params[1].bReference);
	// A const reference is an input; a non-const one, like OutNames in Query, is an output.
	EXPECT_FALSE(Add.Params[1].bOut);
	EXPECT_EQ(Add.Params[1].Default, "2");

	const FFunctionDecl& Apply = Object.Functions[1];
	EXPECT_TRUE(Apply.bConst);
	EXPECT_TRUE(Apply.Params[0].bOut);
	// Const and the reference mark are held as flags and left out of the type text, so
	// "FSampleRow&" reads as FSampleRow.
	EXPECT_EQ(Apply.Params[0].Type, "FSampleRow");
	// The sample declares no Apply_Implementation, and this flag tells the code writer to declare
	// one.
	EXPECT_FALSE(Apply.bDeclaresImplementation);

	const FFunctionDecl& Query = Object.Functions[2];
	EXPECT_EQ(Query.ReturnType, "bool");
	EXPECT_TRUE(Query.Params[1].bOut);
	EXPECT_EQ(Query.Params[1].Type, "TArray<FName>");

	EXPECT_EQ(Object.Functions[3].Name, "GetVolume");
	ASSERT_EQ(Object.Properties.size(), 1u);
	EXPECT_EQ(Object.Properties[0].Name, "Row");
}

TEST(HeaderParser, RefusesUnreadableHeadersWithTheirLine)
{
	struct FCase
	{
		const char* Source;
		int Line;
		const char* Message;
	};
	const FCase Cases[] = {
		{"USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32;\n};\n", 5,
			"cannot read the property declaration"},
		{"USTRUCT()\nstruct FA\n{\n\tUPROPERTY()\n\tint32 X;\n};\n", 1, "has no GENERATED_BODY()"},
		{"\n\nUPROPERTY()\nint32 X;\n", 3, "outside a UCLASS"},
		{"UCLASS(Blueprintable\nclass UA : public UObject\n{\n};\n", 1, "is never closed"},
		{"USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 X, Y;\n};\n", 6, "exactly one"},
		{"/* open\n\ncomment", 1, "unterminated comment"},
		{"UENUM()\nenum class E : uint8\n{\n\tA\n}\n", 5, "expected ';'"},
		{"USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUSTRUCT()\n\tstruct FB {};\n};\n", 5,
			"nested reflected types"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F(int32);\n};\n", 6,
			"needs a type and a name"},
		{"USTRUCT(meta = Value)\nstruct FA\n{\n\tGENERATED_BODY()\n};\n", 1, "parenthesised list"},
	};
	for (const FCase& Case : Cases)
	{
		try
		{
			ParseHeader(Case.Source);
			// Records a failure without throwing, so the remaining cases still run.
			ADD_FAILURE() << "accepted: " << Case.Source;
		}
		catch (const FParseError& Error)
		{
			EXPECT_EQ(Error.Line, Case.Line) << Case.Source;
			EXPECT_NE(std::string(Error.what()).find(Case.Message), std::string::npos) << Error.what();
		}
	}
}

TEST(HeaderParser, IgnoresMarkersInCommentsStringsAndMacroDefinitions)
{
	// The last definition continues over a backslash newline, so its UPROPERTY() starts a physical
	// line and still has to be dropped with the directive.
	const FParsedHeader Header = ParseHeader("#define UCLASS(...)\n"
											 "// UCLASS() class UNot : public UObject {};\n"
											 "const char* Text = \"USTRUCT()\";\n"
											 "#define DECLARE(X) \\\n  UPROPERTY() X\n");
	EXPECT_TRUE(Header.IsEmpty());
}

TEST(HeaderParser, ReadsInterfacesAndLegacyBodies)
{
	const FParsedHeader Header = ParseHeader("UINTERFACE(MinimalAPI)\n"
											 "class UUsable : public UInterface\n{\n\tGENERATED_UINTERFACE_BODY()\n};\n"
											 "class IUsable\n{\n\tGENERATED_IINTERFACE_BODY()\npublic:\n"
											 "\tUFUNCTION(BlueprintNativeEvent)\n\tvoid Use(AActor* User);\n};\n");
	ASSERT_EQ(Header.Types.size(), 2u);
	EXPECT_EQ(Header.Types[0].Kind, ETypeKind::Interface);
	EXPECT_TRUE(Header.Types[0].bLegacyBody);
	EXPECT_EQ(Header.Types[1].Kind, ETypeKind::NativeInterface);
	EXPECT_EQ(Header.Types[1].BodyLine, 8);
	ASSERT_EQ(Header.Types[1].Functions.size(), 1u);
	// A pointer stays part of the type text, unlike a reference.
	EXPECT_EQ(Header.Types[1].Functions[0].Params[0].Type, "AActor*");
}
