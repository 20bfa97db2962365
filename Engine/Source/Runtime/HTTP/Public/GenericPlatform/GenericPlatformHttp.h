#pragma once

#include "CoreMinimal.h"

struct HTTP_API FGenericPlatformHttp
{
	/** Percent-encodes every UTF-8 byte except A-Z a-z 0-9 - . _ ~ as "%XX" with upper-case digits. */
	static FString UrlEncode(const FString& UnencodedString);
	/** Reverses UrlEncode; "+" also stands for a space. Invalid escapes stay as they are. */
	static FString UrlDecode(const FString& EncodedString);
	/** The decoded value of a query parameter of Url, if it has one. */
	static TOptional<FString> GetUrlParameter(const FString& Url, const FString& ParameterName);
	static FString GetDefaultUserAgent();
};
