/*
 * Ties libcurl's global state and the worker thread to the module's lifetime, and creates requests
 * bound to that worker.
 */
#include "HttpModule.h"

#include "Curl/CurlHttpRequest.h"
#include "Curl/CurlHttpThread.h"
#include "Modules/ModuleManager.h"

#include <curl/curl.h>

DEFINE_LOG_CATEGORY(LogHttp);

IMPLEMENT_MODULE(FHttpModule, HTTP)

FHttpModule::FHttpModule() = default;

FHttpModule::~FHttpModule() = default;

FHttpModule& FHttpModule::Get()
{
	return FModuleManager::LoadModuleChecked<FHttpModule>(TEXT("HTTP"));
}

void FHttpModule::StartupModule()
{
	curl_global_init(CURL_GLOBAL_DEFAULT);
	HttpThread = MakeUnique<FCurlHttpThread>();
}

void FHttpModule::ShutdownModule()
{
	// The worker goes first, because its destructor still calls libcurl.
	HttpThread.Reset();
	curl_global_cleanup();
}

FCurlHttpThread& FHttpModule::GetHttpThread()
{
	// Holds only between StartupModule and ShutdownModule.
	check(HttpThread.IsValid());
	return *HttpThread;
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest>(GetHttpThread());
}
