/*
 * Turns a double into JSON number text with std::to_chars, which ignores the locale.
 */
#include "Policies/JsonPrintPolicy.h"

#include <charconv>
#include <cmath>

FString JsonNumberToString(double Value)
{
	if (!std::isfinite(Value))
	{
		return TEXT("null");
	}
	char Buffer[64];
	// Integral values in this range convert to int64 exactly; 1e300 is integral too but would
	// overflow the cast, so it takes the floating-point path.
	const bool bExactInteger = std::trunc(Value) == Value && std::fabs(Value) <= 9007199254740992.0;
	const std::to_chars_result Result = bExactInteger
		? std::to_chars(Buffer, Buffer + sizeof(Buffer), static_cast<int64>(Value))
		: std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	FString Text;
	for (const char* Digit = Buffer; Digit != Result.ptr; ++Digit)
	{
		Text.AppendChar(static_cast<TCHAR>(*Digit));
	}
	return Text;
}
