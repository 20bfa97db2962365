#pragma once

#include "CoreMinimal.h"
#include "Curl/CurlTransfer.h"
#include "Interfaces/IHttpRequest.h"

class FCurlHttpThread;

/** A request run by libcurl on the module's worker thread; its public side is used on the game thread only. */
class FCurlHttpRequest : public IHttpRequest
{
public:
	explicit FCurlHttpRequest(FCurlHttpThread& InThread);

	virtual FString GetURL() const override { return URL; }
	virtual FString GetURLParameter(const FString& ParameterName) const override;
	virtual FString GetHeader(const FString& HeaderName) const override;
	virtual TArray<FString> GetAllHeaders() const override;
	virtual FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	virtual uint64 GetContentLength() const override;
	virtual const TArray<uint8>& GetContent() const override { return Payload; }

	virtual FString GetVerb() const override { return Verb; }
	virtual void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
	virtual void SetURL(const FString& InURL) override { URL = InURL; }
	virtual void SetContent(const TArray<uint8>& ContentPayload) override;
	virtual void SetContent(TArray<uint8>&& ContentPayload) override;
	virtual void SetContentAsString(const FString& ContentString) override;
	virtual bool SetContentFromStream(TSharedRef<FArchive, ESPMode::ThreadSafe> Stream) override;
	virtual bool SetContentAsStreamedFile(const FString& Filename) override;
	virtual bool SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream) override;
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	virtual void SetTimeout(float InTimeoutSecs) override { Timeout = InTimeoutSecs; }
	virtual void ClearTimeout() override { Timeout.Reset(); }
	virtual TOptional<float> GetTimeout() const override { return Timeout; }
	virtual void SetActivityTimeout(float InTimeoutSecs) override { ActivityTimeout = InTimeoutSecs; }

	virtual bool ProcessRequest() override;
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	virtual FHttpRequestProgressDelegate64& OnRequestProgress64() override { return ProgressDelegate64; }
	virtual FHttpRequestProgressDelegate& OnRequestProgress() override { return ProgressDelegate; }
	virtual void CancelRequest() override;

	virtual EHttpRequestStatus::Type GetStatus() const override { return Status; }
	virtual EHttpFailureReason GetFailureReason() const override { return FailureReason; }
	virtual const FHttpResponsePtr GetResponse() const override { return Response; }
	virtual float GetElapsedTime() const override;
	virtual void Tick(float DeltaSeconds) override {}

	/** Worker thread: queues a progress report unless one is queued already (it reads the counters when it runs). */
	void QueueProgress(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer);
	/** Worker thread: queues the completion of the run; Reply is null without a response. */
	void QueueCompletion(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer, FHttpResponsePtr Reply,
		EHttpFailureReason Reason, const FString& ErrorText);

private:
	/** The setup of a run, or an error text when the request cannot be sent as it is. */
	FString MakeSetup(FCurlRequestSetup& OutSetup) const;
	void DeliverProgress(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer);
	void DeliverCompletion(const TSharedPtr<FCurlTransfer, ESPMode::ThreadSafe>& Transfer, FHttpResponsePtr Reply,
		EHttpFailureReason Reason, const FString& ErrorText);
	/** Completes a request that never reached the worker, from the game-thread queue. */
	void QueueLocalFailure(EHttpFailureReason Reason, const FString& ErrorText);

	FCurlHttpThread& Thread;
	FString URL;
	FString Verb = TEXT("GET");
	TMap<FString, FString> Headers;
	TArray<uint8> Payload;
	/** The body when it is streamed instead of held in Payload. */
	TSharedPtr<FArchive, ESPMode::ThreadSafe> PayloadStream;
	/** Where the response body goes instead of the response. */
	TSharedPtr<FArchive, ESPMode::ThreadSafe> ResponseStream;
	TOptional<float> Timeout;
	float ActivityTimeout = 0.0f;

	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestProgressDelegate64 ProgressDelegate64;
	FHttpRequestProgressDelegate ProgressDelegate;

	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	FHttpResponsePtr Response;
	/** The run in progress; stale reports of earlier runs are dropped by comparing with it. */
	TSharedPtr<FCurlTransfer, ESPMode::ThreadSafe> CurrentTransfer;
	bool bCancelRequested = false;
	uint64 LastReportedSent = 0;
	uint64 LastReportedReceived = 0;
	double StartSeconds = 0.0;
	double ElapsedSeconds = 0.0;
	/** The URL of the run in flight, as counted by the testing record of requests in flight. */
	FString StartedURL;
};
