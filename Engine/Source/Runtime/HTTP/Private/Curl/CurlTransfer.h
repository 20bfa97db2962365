#pragma once

#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "Interfaces/IHttpRequest.h"
#include "Serialization/Archive.h"

#include <curl/curl.h>

#include <atomic>
#include <string>
#include <vector>

class FCurlHttpRequest;

/** What the worker needs of one run of a request, fixed when the run starts. */
struct FCurlRequestSetup
{
	std::string Url;
	std::string Verb;
	/** "Name: Value" lines, plus the lines that keep libcurl from adding headers of its own. */
	std::vector<std::string> HeaderLines;
	TArray<uint8> Body;
	/** A streamed body, read by the worker in place of Body. */
	TSharedPtr<FArchive, ESPMode::ThreadSafe> BodyStream;
	int64 BodyStreamSize = 0;
	/** Where the response body is written as it arrives, in place of ResponseBody. */
	TSharedPtr<FArchive, ESPMode::ThreadSafe> ResponseStream;
	long TimeoutMs = 0;
	long ConnectTimeoutMs = 0;
	/** No byte moved for this long ends the run; 0 for no such limit. */
	long ActivityTimeoutMs = 0;
};

/**
 * One run of a request, shared by the request (game thread) and the worker thread. The worker owns the libcurl side
 * and the reply being received; the byte counters are read by the game thread's progress reports.
 */
class FCurlTransfer
{
public:
	/** A run without a request is a token for a completion that never reaches the worker. */
	FCurlTransfer(FCurlRequestSetup&& InSetup, const TSharedPtr<FCurlHttpRequest, ESPMode::ThreadSafe>& InRequest);
	~FCurlTransfer();

	FCurlRequestSetup Setup;
	/** Keeps the request alive while it runs; the worker lets go once the completion is posted. */
	TSharedPtr<FCurlHttpRequest, ESPMode::ThreadSafe> Request;

	std::atomic<uint64> BytesSent = 0;
	std::atomic<uint64> BytesReceived = 0;
	/** A progress report is queued for the game thread and will read the counters then. */
	std::atomic<bool> bProgressQueued = false;

	// Worker thread only.
	CURL* EasyHandle = nullptr;
	curl_slist* HeaderList = nullptr;
	TMap<FString, FString> ResponseHeaders;
	TArray<uint8> ResponseBody;
	/** Bytes of the response body received, kept or streamed. */
	uint64 ResponseBodySize = 0;
	uint64 LastQueuedSent = 0;
	uint64 LastQueuedReceived = 0;
	/** The streamed body could not be read: the run was ended for that. */
	bool bBodyReadFailed = false;
	/** The response stream could not be written: the run was ended for that. */
	bool bResponseWriteFailed = false;
	/**
	 * When a byte last moved (or the run started), in FPlatformTime seconds, and whether the activity limit ended the
	 * run. A switch between the real and a manual clock, or a clock that goes back, counts as activity.
	 */
	double LastActivity = 0.0;
	/** Whether LastActivity was read from the real clock rather than a test's manual clock. */
	bool bRealActivityClock = true;
	bool bActivityTimedOut = false;

	/** Creates and configures the libcurl handle; false when libcurl refuses the setup. */
	bool CreateEasyHandle(const char* UserAgent);

private:
	bool SetBodyOptions();
};
