#pragma once

#include "CoreMinimal.h"

/**
 * The shortest text that reads back as the same double; integral values up to 2^53 without fraction or exponent
 * ("42", "12.5", "1e+300"). Not-a-number and infinities, which JSON cannot hold, become "null".
 */
JSON_API FString JsonNumberToString(double Value);

/** How a JSON writer spells its output; the base writes nothing between tokens. */
template <class CharType>
struct TJsonPrintPolicy
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is written as TCHAR text");

	static void WriteChar(FString& Stream, CharType Char) { Stream.AppendChar(Char); }
	static void WriteString(FString& Stream, const FString& String) { Stream.Append(String); }
	static void WriteLineTerminator(FString& Stream) {}
	static void WriteTabs(FString& Stream, int32 Count) {}
	static void WriteSpace(FString& Stream) {}
	static void WriteDouble(FString& Stream, double Value) { Stream.Append(JsonNumberToString(Value)); }
	static void WriteFloat(FString& Stream, float Value) { Stream.Append(JsonNumberToString(Value)); }
};
