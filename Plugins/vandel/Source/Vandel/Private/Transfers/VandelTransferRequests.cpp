#include "VandelTransferRequests.h"

#include "VandelHttp.h"
#include "VandelSafeName.h"

namespace
{
	constexpr int32 MaxNamedFailures = 5;
}

FString Vandel::InvalidChunkIdText(const FString& ChunkId)
{
	return FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId);
}

void Vandel::AddAdminHeaders(const FHttpRequestRef& Request, const FString& CookieHeader)
{
	Request->SetHeader(TEXT("Cookie"), CookieHeader);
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
	for (int32 Index = 0; Index < Failed.Num() && Index < MaxNamedFailures; ++Index)
	{
		Text += FString::Printf(TEXT("\n  %s"), *Failed[Index]);
	}
	return Text;
}

void Vandel::ForEachListedFile(const FJsonObject& Reply,
	TFunctionRef<void(const FString& Path, const FJsonObject& Element)> Visit)
{
	const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
	if (!Reply.TryGetArrayField(TEXT("files"), Files))
	{
		return;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Files)
	{
		const TSharedPtr<FJsonObject>* Element = nullptr;
		if (!Value.IsValid() || !Value->TryGetObject(Element))
		{
			continue;
		}
		FString Path;
		(*Element)->TryGetStringField(TEXT("path"), Path);
		if (FVandelSafeName::IsSafeRelativePath(Path))
		{
			Visit(Path, **Element);
		}
	}
}
