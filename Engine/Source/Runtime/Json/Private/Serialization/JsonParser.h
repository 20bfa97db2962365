#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

namespace UE::Json::Private
{
	/**
	 * Parses one JSON document (nothing but white space may follow it). Objects keep their members in document order;
	 * a later member whose name equals an earlier one without case replaces the earlier value. Never throws: on
	 * failure OutError says why and false is returned.
	 */
	bool ParseJson(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutError);
}
