/*
 * Serves a finished reply from memory: the constructor takes over the header map and body by move,
 * and the getters read them without changing them.
 */
#include "Curl/CurlHttpResponse.h"

#include "GenericPlatform/GenericPlatformHttp.h"

namespace UE::Http::Private
{
	// Returns a copy, so a missing header and one with an empty value look the same to the caller.
	FString FindHeader(const TMap<FString, FString>& Headers, const FString& HeaderName)
	{
		const FString* Value = Headers.Find(HeaderName);
		return Value ? *Value : FString();
	}

	TArray<FString> FormatHeaders(const TMap<FString, FString>& Headers)
	{
		TArray<FString> Lines;
		for (const auto& Header : Headers)
		{
			Lines.Add(Header.Key + TEXT(": ") + Header.Value);
		}
		return Lines;
	}
}

FCurlHttpResponse::FCurlHttpResponse(const FString& InURL, int32 InResponseCode, TMap<FString, FString>&& InHeaders,
	TArray<uint8>&& InContent)
	: URL(InURL), ResponseCode(InResponseCode), Headers(MoveTemp(InHeaders)), Content(MoveTemp(InContent))
{
}

FString FCurlHttpResponse::GetURLParameter(const FString& ParameterName) const
{
	// An absent parameter becomes an empty string here.
	return FGenericPlatformHttp::GetUrlParameter(URL, ParameterName).Get(FString());
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
	return UE::Http::Private::FindHeader(Headers, HeaderName);
}

TArray<FString> FCurlHttpResponse::GetAllHeaders() const
{
	return UE::Http::Private::FormatHeaders(Headers);
}

FString FCurlHttpResponse::GetContentAsString() const
{
	// The body has no terminating zero, so its length is passed along with the pointer.
	return FString(FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num()));
}
