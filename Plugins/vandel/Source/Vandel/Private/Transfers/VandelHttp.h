#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "VandelServerRequests.h"

namespace Vandel
{
	/** Base without one trailing "/", followed by Path: the address of every request to the content server. */
	FString JoinServerUrl(const FString& Base, const FString& Path);

	/** Seconds without a byte moving after which a request made by MakeRequest ends as failed. */
	inline constexpr float ActivityTimeoutSeconds = 60.0f;

	/** A POST of Body as JSON in the engine's layout, with "Content-Type: application/json". */
	FHttpRequestRef MakeJsonPost(const FString& Url, const TSharedRef<FJsonObject>& Body);

	/** The status of a completed request: the response's code, or 0 when no response came. */
	int32 GetStatus(const FHttpResponsePtr& Response, bool bConnectedSuccessfully);

	/** Sends Request; OnReply gets the status (0 when no response came) and the reply body as text. */
	void SendRequest(const FHttpRequestRef& Request, TFunction<void(int32 Status, const FString& Body)> OnReply);
}
