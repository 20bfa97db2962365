#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Modules/ModuleInterface.h"

class FCurlHttpThread;

HTTP_API DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);

/** The HTTP module: creates requests, which libcurl runs on a worker thread of the module. */
class HTTP_API FHttpModule : public IModuleInterface
{
public:
	FHttpModule();
	virtual ~FHttpModule() override;

	/** Loads the module when it is not loaded yet. */
	static FHttpModule& Get();

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();

	/** Time limit in seconds of requests that set none of their own (default 180; 0 for none). */
	float GetHttpTimeout() const { return HttpTimeout; }
	void SetHttpTimeout(float TimeOutInSec) { HttpTimeout = TimeOutInSec; }
	/** Time limit in seconds for connecting (default 60), never beyond the request's own limit. */
	float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
	void SetHttpConnectionTimeout(float TimeOutInSec) { HttpConnectionTimeout = TimeOutInSec; }

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	FCurlHttpThread& GetHttpThread();

private:
	TUniquePtr<FCurlHttpThread> HttpThread;
	float HttpTimeout = 180.0f;
	float HttpConnectionTimeout = 60.0f;
};
