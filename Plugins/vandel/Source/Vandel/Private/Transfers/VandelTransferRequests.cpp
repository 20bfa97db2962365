/*
 * Holds the pieces that several transfer jobs share: requests with the administrative headers,
 * short failure lists, and the reading of a server's file list. The cookie is attached only after
 * a check of the request's own URL, and listed paths reach a caller only after a check that they
 * may be joined onto a local folder.
 */
#include "VandelTransferRequests.h"

#include "Login/VandelServerAddress.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelSafeName.h"

namespace
{
	constexpr int32 MaxNamedFailures = 5;
}

FString Vandel::InvalidChunkIdText(const FString& ChunkId)
{
	return FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId);
}

// The request must already have its URL, since the check reads it. When the cookie is empty or may
// not go there, the request is still usable but carries no login cookie.
void Vandel::AddAdminHeaders(const FHttpRequestRef& Request, const FString& CookieHeader)
{
	// The cookie is a login as much as the token is.
	if (!CookieHeader.IsEmpty() && MaySendSecretTo(Request->GetURL(), SessionCookieSecret))
	{
		Request->SetHeader(TEXT("Cookie"), CookieHeader);
	}
	Request->SetHeader(TEXT("X-Requested-With"), TEXT("XMLHttpRequest"));
}

void Vandel::SendAdminGet(const FString& ServerUrl, const FString& Path, const FString& CookieHeader,
	TFunction<void(int32 Status, const FString& Body)> OnReply)
{
	const FHttpRequestRef Request = MakeRequest(TEXT("GET"), JoinServerUrl(ServerUrl, Path));
	AddAdminHeaders(Request, CookieHeader);
	SendRequest(Request, MoveTemp(OnReply));
}

FHttpRequestRef Vandel::MakeMultipartPost(const FString& Url, const FString& CookieHeader, const FString& Boundary,
	TArray<uint8>&& Body)
{
	const FHttpRequestRef Request = MakeRequest(TEXT("POST"), Url);
	Request->SetHeader(TEXT("Content-Type"), FString::Printf(TEXT("multipart/form-data; boundary=%s"), *Boundary));
	AddAdminHeaders(Request, CookieHeader);
	Request->SetContent(MoveTemp(Body));
	return Request;
}

FString Vandel::FormatFirstFailures(const TArray<FString>& Failed)
{
	FString Text;
	// Stops at whichever end comes first: eight failures give five lines, two give two, and none
	// gives an empty text.
	for (int32 Index = 0; Index < Failed.Num() && Index < MaxNamedFailures; ++Index)
	{
		Text += FString::Printf(TEXT("\n  %s"), *Failed[Index]);
	}
	return Text;
}

FString Vandel::ToListedFileName(const FString& ServerPath)
{
	return ServerPath.Replace(TEXT("\\"), TEXT("/"));
}

bool Vandel::ForEachListedFile(const FJsonObject& Reply,
	TFunctionRef<void(const FString& Path, const FJsonObject& Element)> Visit)
{
	if (!Reply.HasField(TEXT("files")))
	{
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
	// All elements are checked before the first Visit, so a bad list has no partial effect. This
	// also guarantees that AsObject below gives a valid object.
	if (!Reply.TryGetArrayField(TEXT("files"), Files) || Vandel::HasValueOtherThanObject(*Files))
	{
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Files)
	{
		const TSharedRef<FJsonObject> Element = Value->AsObject().ToSharedRef();
		FString Path;
		Element->TryGetStringField(TEXT("path"), Path);
		if (FVandelSafeName::IsSafeRelativePath(Path))
		{
			Visit(ToListedFileName(Path), *Element);
		}
	}
	return true;
}
