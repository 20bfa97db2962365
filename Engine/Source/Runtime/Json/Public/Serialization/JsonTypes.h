#pragma once

#include "CoreMinimal.h"

/** The kinds of JSON values. */
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};

/** The last thing a JSON writer wrote; decides commas and line breaks. */
enum class EJsonToken
{
	None,
	Comma,
	CurlyOpen,
	CurlyClose,
	SquareOpen,
	SquareClose,
	Colon,
	String,
	Number,
	True,
	False,
	Null,
	Identifier
};

/** Short values stay on the line of the array that holds them. */
inline bool EJsonToken_IsShortValue(EJsonToken Token)
{
	return Token == EJsonToken::Number || Token == EJsonToken::True || Token == EJsonToken::False
		|| Token == EJsonToken::Null;
}
