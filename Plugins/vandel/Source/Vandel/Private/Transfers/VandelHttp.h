#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

namespace Vandel
{
	/** Base without one trailing "/", followed by Path: the address of every request to the content server. */
	FString JoinServerUrl(const FString& Base, const FString& Path);

	/** A request with its verb and address; nothing else set. */
	FHttpRequestRef MakeRequest(const FString& Verb, const FString& Url);

	/** A POST of Body as JSON in the engine's layout, with "Content-Type: application/json". */
	FHttpRequestRef MakeJsonPost(const FString& Url, const TSharedRef<FJsonObject>& Body);

	/** The status of a completed request: the response's code, or 0 when no response came. */
	int32 GetStatus(const FHttpResponsePtr& Response, bool bConnectedSuccessfully);

	/** Sends Request; OnReply gets the status (0 when no response came) and the reply body as text. */
	void SendRequest(const FHttpRequestRef& Request, TFunction<void(int32 Status, const FString& Body)> OnReply);
}
