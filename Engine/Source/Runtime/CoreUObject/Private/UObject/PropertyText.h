#pragma once

#include "CoreMinimal.h"

// Pieces of the engine's text form of property values.
namespace UE::CoreUObject::Private
{
	const TCHAR* SkipWhitespace(const TCHAR* Buffer);
	// A quoted string with \" \\ \n \t escapes; returns past the closing quote, or null.
	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out);
	// Text up to the next ',' or ')' outside parentheses and quotes (a quoted token is unquoted).
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out);
	FString Quote(const FString& Text);
	// A string-like value: the rest of the buffer at top level, a token (quoted or not) inside a struct or container.
	const TCHAR* ReadTextValue(const TCHAR* Buffer, int32 PortFlags, FString& Out);
	// The export of a string-like value: quoted inside a struct or container.
	void AppendTextValue(FString& ValueStr, const FString& Value, int32 PortFlags);
}
