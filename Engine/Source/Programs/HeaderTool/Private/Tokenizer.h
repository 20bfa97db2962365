#pragma once

#include <string>
#include <vector>

namespace HeaderTool
{
	enum class ETokenKind
	{
		Identifier,
		Number,
		String,
		Char,
		Symbol,
	};

	struct FToken
	{
		ETokenKind Kind = ETokenKind::Symbol;
		std::string Text;
		int Line = 0;
		// The documentation comment directly before this token, if any ("/** ... */" or "// ..." lines).
		std::string Comment;
		// Inside "#if WITH_EDITORONLY_DATA" or "#if WITH_EDITOR".
		bool bEditorOnly = false;

		bool Is(const char* InText) const
		{
			return Text == InText && Kind != ETokenKind::String && Kind != ETokenKind::Char;
		}
	};

	// Splits C++ source into tokens. Preprocessor lines are dropped (their editor-only conditions are tracked);
	// comments become the Comment of the next token.
	std::vector<FToken> Tokenize(const std::string& Source);
}
