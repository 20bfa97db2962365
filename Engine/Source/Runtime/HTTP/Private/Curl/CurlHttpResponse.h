#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpResponse.h"

/** A complete reply, built by the worker thread and read-only once handed to the game thread. */
class FCurlHttpResponse : public IHttpResponse
{
public:
	FCurlHttpResponse(const FString& InURL, int32 InResponseCode, TMap<FString, FString>&& InHeaders,
		TArray<uint8>&& InContent);

	virtual FString GetURL() const override { return URL; }
	virtual FString GetURLParameter(const FString& ParameterName) const override;
	virtual FString GetHeader(const FString& HeaderName) const override;
	virtual TArray<FString> GetAllHeaders() const override;
	virtual FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	virtual uint64 GetContentLength() const override { return Content.Num(); }
	virtual const TArray<uint8>& GetContent() const override { return Content; }
	virtual int32 GetResponseCode() const override { return ResponseCode; }
	virtual FString GetContentAsString() const override;

private:
	FString URL;
	int32 ResponseCode;
	TMap<FString, FString> Headers;
	TArray<uint8> Content;
};

namespace UE::Http::Private
{
	/** The value of HeaderName in Headers (names compare without case), or empty. */
	FString FindHeader(const TMap<FString, FString>& Headers, const FString& HeaderName);
	/** "Name: Value" for each header, in order. */
	TArray<FString> FormatHeaders(const TMap<FString, FString>& Headers);
}
