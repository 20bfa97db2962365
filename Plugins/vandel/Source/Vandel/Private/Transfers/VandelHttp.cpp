/*
 * Builds HTTP requests and reduces their completion to one status number. MakeRequest sets the
 * verb, address and timeouts, MakeJsonPost adds a JSON body on top, and SendRequest binds the
 * reply callback before it starts the request. GetStatus folds a failed connection and a missing
 * response into 0.
 */
#include "VandelHttp.h"
#include "VandelJson.h"
#include "HttpModule.h"

FString Vandel::JoinServerUrl(const FString& Base, const FString& Path)
{
	FString Url = Base;
	// Path has to bring its own slash: "host/" and "/a" give "host/a", but "a" would give "hosta".
	Url.RemoveFromEnd(TEXT("/"));
	return Url + Path;
}

FHttpRequestRef Vandel::MakeRequest(const FString& Verb, const FString& Url)
{
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(Verb);
	Request->SetURL(Url);
	// Zero means no limit on the total time, so a long transfer may run on while bytes move; the
	// activity timeout ends a stalled one.
	Request->SetTimeout(0.0f);
	Request->SetActivityTimeout(ActivityTimeoutSeconds);
	return Request;
}

FHttpRequestRef Vandel::MakeJsonPost(const FString& Url, const TSharedRef<FJsonObject>& Body)
{
	const FHttpRequestRef Request = MakeRequest(TEXT("POST"), Url);
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetContentAsString(JsonToText(Body));
	return Request;
}

int32 Vandel::GetStatus(const FHttpResponsePtr& Response, bool bConnectedSuccessfully)
{
	return bConnectedSuccessfully && Response.IsValid() ? Response->GetResponseCode() : 0;
}

void Vandel::SendRequest(const FHttpRequestRef& Request, TFunction<void(int32 Status, const FString& Body)> OnReply)
{
	Request->OnProcessRequestComplete().BindLambda(
		[OnReply = MoveTemp(OnReply)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		const int32 Status = GetStatus(Response, bConnectedSuccessfully);
		OnReply(Status, Status != 0 ? Response->GetContentAsString() : FString());
	});
	Request->ProcessRequest();
}
