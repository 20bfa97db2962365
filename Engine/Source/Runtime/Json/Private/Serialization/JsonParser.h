#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

namespace UE::Json::Private
{
	/** Objects and arrays nested deeper than this make a document invalid. */
	inline constexpr int32 MaxJsonNestingDepth = 512;

	/**
	 * Parses one JSON document (nothing but white space may follow it). Objects keep their members in document order;
	 * a later member whose name equals an earlier one without case replaces the earlier value. Objects and arrays
	 * nested deeper than MaxJsonNestingDepth fail. Never throws: on failure OutError says why and false is returned.
	 */
	bool ParseJson(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutError);
}
