/*
 * Checks when a property shown to Blueprints is refused because of its struct type. Header text is
 * parsed, the structs it declares go into a registry, and the validator judges the property of a
 * small generated class against that registry. The registry has to be filled before validation,
 * because a struct it does not know is accepted.
 */
#include "BlueprintTypes.h"
#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <gtest/gtest.h>

using namespace HeaderTool;

namespace
{
	// Structs of a module the tested header's module depends on.
	const char* const DependencyHeader = R"(
USTRUCT()
struct FPlain
{
	GENERATED_BODY()
};
USTRUCT(BlueprintType)
struct FExposed
{
	GENERATED_BODY()
};
USTRUCT()
struct FDerivedFromExposed : public FExposed
{
	GENERATED_BODY()
};
USTRUCT(NotBlueprintType)
struct FWithdrawn : public FExposed
{
	GENERATED_BODY()
};
USTRUCT(BlueprintInternalUseOnly)
struct FInternal
{
	GENERATED_BODY()
};
USTRUCT(meta = (BlueprintType = "true"))
struct FExposedByMeta
{
	GENERATED_BODY()
};
)";

	// Line 2 of the result holds the property.
	std::string HolderOf(const std::string& Specifiers, const std::string& Type)
	{
		// The names UHolder and Member are fixed because the refusal message is searched for
		// "Member of UHolder".
		return "UCLASS()\nclass UHolder : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(" + Specifiers + ")\n\t"
			+ Type + " Member;\n};\n";
	}
}

TEST(BlueprintTypes, BlueprintVisiblePropertiesNeedABlueprintTypeStruct)
{
	FStructRegistry Structs;
	// The holder's own header is never added here, so each verdict rests on the dependency's
	// structs alone.
	Structs.Add(ParseHeader(DependencyHeader));

	struct FCase
	{
		const char* Specifiers;
		const char* Type;
		bool bAccepted;
	};
	// Edit specifiers alone accept FPlain; a Blueprint specifier refuses it, also as an array
	// element or map value. FDerivedFromExposed is accepted through its base, while
	// NotBlueprintType on FWithdrawn overrides the same base. FVector is accepted because the
	// registry has no entry for it.
	const FCase Cases[] = {
		{"EditAnywhere, BlueprintReadWrite", "FPlain", false},
		{"BlueprintReadOnly", "FPlain", false},
		{"EditAnywhere", "FPlain", true},
		{"VisibleAnywhere", "FPlain", true},
		{"BlueprintReadWrite", "TArray<FPlain>", false},
		{"BlueprintReadWrite", "TMap<FName, FPlain>", false},
		{"BlueprintReadWrite", "FExposed", true},
		{"BlueprintReadWrite", "TArray<FExposed>", true},
		{"BlueprintReadWrite", "FDerivedFromExposed", true},
		{"BlueprintReadWrite", "FWithdrawn", false},
		{"BlueprintReadWrite", "FInternal", true},
		{"BlueprintReadWrite", "FExposedByMeta", true},
		{"BlueprintReadWrite", "FVector", true},
		{"BlueprintReadWrite", "TObjectPtr<UObject>", true},
	};
	for (const FCase& Case : Cases)
	{
		// Parsed outside the try block, so a parse error in the generated text fails the test
		// instead of passing as the expected refusal.
		const FParsedHeader Header = ParseHeader(HolderOf(Case.Specifiers, Case.Type));
		SCOPED_TRACE(std::string(Case.Specifiers) + " " + Case.Type);
		if (Case.bAccepted)
		{
			EXPECT_NO_THROW(ValidateBlueprintProperties(Header, Structs));
			continue;
		}
		try
		{
			ValidateBlueprintProperties(Header, Structs);
			ADD_FAILURE() << "accepted";
		}
		catch (const FParseError& Error)
		{
			EXPECT_EQ(Error.Line, Header.Types[0].Properties[0].Line);
			EXPECT_NE(std::string(Error.what()).find("Member of UHolder"), std::string::npos) << Error.what();
		}
	}
}

TEST(BlueprintTypes, AStructOfTheSameModuleCountsWhereverItIsDeclared)
{
	FStructRegistry Structs;
	const FParsedHeader Holder = ParseHeader(HolderOf("BlueprintReadWrite", "FLater"));
	Structs.Add(Holder);
	EXPECT_NO_THROW(ValidateBlueprintProperties(Holder, Structs)) << "an unknown type is not the tool's to judge";

	// The same parsed holder is now refused: the verdict comes from the registry at validation
	// time, not from anything fixed at parsing.
	Structs.Add(ParseHeader("USTRUCT()\nstruct FLater\n{\n\tGENERATED_BODY()\n};\n"));
	EXPECT_THROW(ValidateBlueprintProperties(Holder, Structs), FParseError);
}
