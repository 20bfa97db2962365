#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"
#include "Interfaces/IHttpResponse.h"

namespace EHttpRequestStatus
{
	enum Type
	{
		NotStarted,
		Processing,
		/** Finished without a response: no connection, time-out, cancelled or refused before it was sent. */
		Failed,
		/** Finished with a response of any status code. */
		Succeeded,
	};

	inline bool IsFinished(Type Status)
	{
		return Status == Failed || Status == Succeeded;
	}

	inline const TCHAR* ToString(Type Status)
	{
		switch (Status)
		{
		case NotStarted:
			return TEXT("NotStarted");
		case Processing:
			return TEXT("Processing");
		case Failed:
			return TEXT("Failed");
		case Succeeded:
			return TEXT("Succeeded");
		}
		return TEXT("Unknown");
	}
}

enum class EHttpFailureReason : uint8
{
	None,
	ConnectionError,
	Cancelled,
	TimedOut,
	Other,
};

class FArchive;
class IHttpRequest;
typedef TSharedPtr<IHttpRequest, ESPMode::ThreadSafe> FHttpRequestPtr;
typedef TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpRequestRef;

/** (request, response or null, whether a response arrived) */
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/,
	bool /*bConnectedSuccessfully*/);
/** (request, body bytes sent so far, body bytes received so far) */
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate64, FHttpRequestPtr /*Request*/, uint64 /*BytesSent*/,
	uint64 /*BytesReceived*/);
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate, FHttpRequestPtr /*Request*/, int32 /*BytesSent*/,
	int32 /*BytesReceived*/);

/**
 * One HTTP request. Set it up, bind its delegates and call ProcessRequest on the game thread. Progress reports and the
 * completion arrive on the game thread, never inside the call that started the request: progress at least once
 * before the completion when a body is sent or received, and never after it; the completion exactly once, also when
 * the request is cancelled or refused. The module keeps the request alive until it has completed.
 */
class IHttpRequest : public IHttpBase, public TSharedFromThis<IHttpRequest, ESPMode::ThreadSafe>
{
public:
	virtual FString GetVerb() const = 0;
	virtual void SetVerb(const FString& Verb) = 0;
	/** Only http:// and https:// addresses are requested; anything else fails. */
	virtual void SetURL(const FString& URL) = 0;
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	/** The body as UTF-8. */
	virtual void SetContentAsString(const FString& ContentString) = 0;
	/**
	 * The body is read from Stream while the request is sent, TotalSize() bytes from its start (every run starts
	 * over), on the module's worker thread: nobody else touches Stream until the request completes. The request
	 * goes out with that Content-Length. A read that fails (the stream's error flag) ends the request without a
	 * response. False (and nothing changes) while the request is running.
	 */
	virtual bool SetContentFromStream(TSharedRef<FArchive, ESPMode::ThreadSafe> Stream) = 0;
	/** The body is the file, opened now and read in blocks while the request is sent; false when it cannot be opened. */
	virtual bool SetContentAsStreamedFile(const FString& Filename) = 0;
	/**
	 * The response body is written to Stream as it arrives, on the module's worker thread, instead of being kept in
	 * the response (whose content stays empty); nobody else touches Stream until the request completes. A write that
	 * fails (the stream's error flag) ends the request without a response. False (and nothing changes) while the
	 * request is running.
	 */
	virtual bool SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream) = 0;
	/** Sends the header exactly as given (also when empty); replaces an earlier value. */
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	/** Adds to the header's value, separated by ", ". */
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;
	/** Time limit of the whole request in seconds; without one the module's default applies. */
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	virtual void ClearTimeout() = 0;
	virtual TOptional<float> GetTimeout() const = 0;
	/**
	 * Ends the request without a response (failure reason TimedOut) once no byte has been sent or received for this
	 * many seconds, however long it has been running; 0 or less sets no such limit (the default).
	 */
	virtual void SetActivityTimeout(float InTimeoutSecs) = 0;

	/** Starts the request. False when it is running already or cannot be sent (it then completes with failure). */
	virtual bool ProcessRequest() = 0;
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	virtual FHttpRequestProgressDelegate64& OnRequestProgress64() = 0;
	virtual FHttpRequestProgressDelegate& OnRequestProgress() = 0;
	/** Stops the request; it completes (once) with failure unless it has completed already. */
	virtual void CancelRequest() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	virtual EHttpFailureReason GetFailureReason() const = 0;
	virtual const FHttpResponsePtr GetResponse() const = 0;
	/** Seconds since the request started; after completion, how long it took. */
	virtual float GetElapsedTime() const = 0;
	virtual void Tick(float DeltaSeconds) = 0;
};
