#pragma once

#include "CoreMinimal.h"

/** What requests and responses share: the address, headers and content. */
class IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	virtual FString GetURL() const = 0;
	/** The decoded value of a query parameter of the URL; empty when absent. */
	virtual FString GetURLParameter(const FString& ParameterName) const = 0;
	/** The header's value (names compare without case); empty when absent. */
	virtual FString GetHeader(const FString& HeaderName) const = 0;
	/** Every header as "Name: Value". */
	virtual TArray<FString> GetAllHeaders() const = 0;
	virtual FString GetContentType() const = 0;
	virtual uint64 GetContentLength() const = 0;
	/** The content held in memory; empty for a request whose body is streamed. */
	virtual const TArray<uint8>& GetContent() const = 0;
};
