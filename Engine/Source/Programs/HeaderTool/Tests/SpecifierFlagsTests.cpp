/*
 * Checks which flags a function's specifiers and constness produce, by building the declaration
 * directly instead of parsing a header.
 */
#include "SpecifierFlags.h"

#include <gtest/gtest.h>

using namespace HeaderTool;

namespace
{
	// Wrapping both strings in separators matches whole names, also at either end: FUNC_Blueprint
	// is not found in "FUNC_BlueprintPure | FUNC_Const".
	bool HasFlag(const std::string& Flags, const std::string& Flag)
	{
		return (" | " + Flags + " | ").find(" | " + Flag + " | ") != std::string::npos;
	}

	TEST(SpecifierFlags, ConstCallableFunctionsArePureUnlessTheySayOtherwise)
	{
		struct FCase
		{
			const char* What;
			std::vector<std::pair<std::string, std::string>> Specifiers;
			bool bConst;
			bool bCallable;
			bool bPure;
		};
		// Constness makes a callable function pure unless BlueprintPure is "false". BlueprintPure
		// without a value implies callable even on a non-const function, and constness alone gives
		// neither flag.
		const FCase Cases[] = {
			{"const callable", {{"BlueprintCallable", ""}}, true, true, true},
			{"const callable, BlueprintPure = false", {{"BlueprintCallable", ""}, {"BlueprintPure", "false"}}, true,
				true, false},
			{"non-const callable", {{"BlueprintCallable", ""}}, false, true, false},
			{"non-const pure", {{"BlueprintPure", ""}}, false, true, true},
			{"const, not for Blueprints", {{"Category", "Sample"}}, true, false, false},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.What);
			FFunctionDecl Function;
			Function.Name = "Get";
			Function.bConst = Case.bConst;
			// Values holds the plain specifiers; metadata is kept apart and stays empty here.
			Function.Specifiers.Values = Case.Specifiers;
			const std::string Flags = FunctionFlags(Function);
			EXPECT_EQ(HasFlag(Flags, "FUNC_BlueprintCallable"), Case.bCallable) << Flags;
			EXPECT_EQ(HasFlag(Flags, "FUNC_BlueprintPure"), Case.bPure) << Flags;
			EXPECT_EQ(HasFlag(Flags, "FUNC_Const"), Case.bConst) << Flags;
		}
	}
}
