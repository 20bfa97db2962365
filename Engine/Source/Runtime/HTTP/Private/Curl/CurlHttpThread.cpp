/*
 * Runs HTTP transfers on one worker thread around a single libcurl multi handle. Other threads
 * only append to a command list guarded by CommandMutex and wake the worker, which takes the list,
 * starts or cancels transfers, drives libcurl and reports back through each transfer's request.
 * Running belongs to the worker until the destructor has joined it, and a transfer listed there
 * still holds its request.
 */
#include "Curl/CurlHttpThread.h"

#include "Curl/CurlHttpRequest.h"
#include "Curl/CurlHttpResponse.h"
#include "GenericPlatform/GenericPlatformHttp.h"

#include <algorithm>

namespace
{
	// Runs ended by the transfer's own callbacks fall into the default case; FinishTransfer then
	// changes the reason to TimedOut for an idle run.
	EHttpFailureReason ToFailureReason(CURLcode Result)
	{
		switch (Result)
		{
		case CURLE_OPERATION_TIMEDOUT:
			return EHttpFailureReason::TimedOut;
		case CURLE_COULDNT_CONNECT:
		case CURLE_COULDNT_RESOLVE_HOST:
		case CURLE_COULDNT_RESOLVE_PROXY:
		case CURLE_SSL_CONNECT_ERROR:
		case CURLE_PEER_FAILED_VERIFICATION:
		case CURLE_SEND_ERROR:
		case CURLE_RECV_ERROR:
		case CURLE_GOT_NOTHING:
			return EHttpFailureReason::ConnectionError;
		default:
			return EHttpFailureReason::Other;
		}
	}

	/** The final byte counts, reported before the completion so the last progress reaches them. */
	void StoreFinalCounts(FCurlTransfer& Transfer)
	{
		curl_off_t Uploaded = 0;
		curl_easy_getinfo(Transfer.EasyHandle, CURLINFO_SIZE_UPLOAD_T, &Uploaded);
		Transfer.BytesSent = static_cast<uint64>(std::max<curl_off_t>(Uploaded, 0));
		Transfer.BytesReceived = Transfer.ResponseBodySize;
	}
}

FCurlHttpThread::FCurlHttpThread() : MultiHandle(curl_multi_init())
{
	// Set before the thread starts, because the worker reads UserAgent without a lock.
	UserAgent = std::string(FTCHARToUTF8(*FGenericPlatformHttp::GetDefaultUserAgent()).Get());
	Thread = std::thread([this]() { Run(); });
}

FCurlHttpThread::~FCurlHttpThread()
{
	// The flag goes up before the wakeup, so the worker sees it when its poll returns. Only after
	// the join may this thread touch Running.
	bStopping = true;
	curl_multi_wakeup(MultiHandle);
	Thread.join();
	for (const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer : Running)
	{
		curl_multi_remove_handle(MultiHandle, Transfer->EasyHandle);
		// A request and its transfer can hold each other, so the reference is dropped by hand to
		// let both be freed.
		Transfer->Request.Reset();
	}
	Running.clear();
	for (auto& Command : Commands)
	{
		Command.second->Request.Reset();
	}
	Commands.clear();
	curl_multi_cleanup(MultiHandle);
}

void FCurlHttpThread::AddTransfer(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer)
{
	PushCommand(ECommand::Add, Transfer);
}

void FCurlHttpThread::CancelTransfer(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer)
{
	PushCommand(ECommand::Cancel, Transfer);
}

void FCurlHttpThread::PushCommand(ECommand Command, const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer)
{
	{
		std::lock_guard<std::mutex> Lock(CommandMutex);
		Commands.emplace_back(Command, Transfer);
	}
	// Ends the worker's poll early; otherwise the command could wait out the 100 ms. This libcurl
	// call may be made from another thread.
	curl_multi_wakeup(MultiHandle);
}

void FCurlHttpThread::Run()
{
	while (!bStopping)
	{
		RunCommands();
		int StillRunning = 0;
		curl_multi_perform(MultiHandle, &StillRunning);
		int MessagesLeft = 0;
		while (CURLMsg* Message = curl_multi_info_read(MultiHandle, &MessagesLeft))
		{
			if (Message->msg != CURLMSG_DONE)
			{
				continue;
			}
			FCurlTransfer* Transfer = nullptr;
			// The pointer stored through CURLOPT_PRIVATE leads back to the transfer, which Running
			// keeps alive until FinishTransfer removes it.
			curl_easy_getinfo(Message->easy_handle, CURLINFO_PRIVATE, &Transfer);
			FinishTransfer(*Transfer, Message->data.result);
		}
		// Finished transfers have left Running by now, so no progress report from here can follow
		// their completion.
		for (const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer : Running)
		{
			const uint64 Sent = Transfer->BytesSent;
			const uint64 Received = Transfer->BytesReceived;
			if (Sent != Transfer->LastQueuedSent || Received != Transfer->LastQueuedReceived)
			{
				Transfer->LastQueuedSent = Sent;
				Transfer->LastQueuedReceived = Received;
				Transfer->Request->QueueProgress(Transfer);
			}
		}
		// Returns on socket activity, on a wakeup or after 100 ms at the latest.
		curl_multi_poll(MultiHandle, nullptr, 0, 100, nullptr);
	}
}

void FCurlHttpThread::RunCommands()
{
	std::vector<std::pair<ECommand, TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>>> Pending;
	{
		std::lock_guard<std::mutex> Lock(CommandMutex);
		// Swapping keeps the lock short: callers of PushCommand never wait for libcurl work.
		// Commands run in the order they were pushed, so an add precedes its own cancel.
		Pending.swap(Commands);
	}
	for (auto& [Command, Transfer] : Pending)
	{
		if (Command == ECommand::Add)
		{
			StartTransfer(Transfer);
			continue;
		}
		// A cancel can arrive after the run has finished or failed to start. Its completion is
		// queued already and its Request is null, so the command is ignored.
		const bool bRunning = std::any_of(Running.begin(), Running.end(),
			[&Transfer](const auto& Other) { return &*Other == &*Transfer; });
		if (bRunning)
		{
			const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request = Transfer->Request.ToSharedRef();
			RemoveTransfer(*Transfer);
			Request->QueueCompletion(Transfer, nullptr, EHttpFailureReason::Cancelled, TEXT("cancelled"));
		}
	}
}

void FCurlHttpThread::StartTransfer(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer)
{
	if (!Transfer->CreateEasyHandle(UserAgent.c_str())
		|| curl_multi_add_handle(MultiHandle, Transfer->EasyHandle) != CURLM_OK)
	{
		// The transfer never enters Running, so it lets go of its request here; the local
		// reference keeps the request alive for the call.
		const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request = Transfer->Request.ToSharedRef();
		Transfer->Request.Reset();
		Request->QueueCompletion(Transfer, nullptr, EHttpFailureReason::Other, TEXT("libcurl refused the request"));
		return;
	}
	Running.push_back(Transfer);
}

void FCurlHttpThread::FinishTransfer(FCurlTransfer& Transfer, CURLcode Result)
{
	const auto Found =
		std::find_if(Running.begin(), Running.end(), [&Transfer](const auto& Other) { return &*Other == &Transfer; });
	// RemoveTransfer erases the entry in Running and resets Transfer.Request, so both references
	// are taken first.
	const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe> Shared = *Found;
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request = Transfer.Request.ToSharedRef();

	FHttpResponsePtr Reply;
	// Any HTTP status counts as a result here: a 404 reply arrives with CURLE_OK and gets a
	// response object.
	if (Result == CURLE_OK)
	{
		StoreFinalCounts(Transfer);
		long ResponseCode = 0;
		curl_easy_getinfo(Transfer.EasyHandle, CURLINFO_RESPONSE_CODE, &ResponseCode);
		// The URL of the setup, even when redirects led elsewhere.
		const FString Url =
			FString(FUTF8ToTCHAR(Transfer.Setup.Url.data(), static_cast<int32>(Transfer.Setup.Url.size())));
		Reply = MakeShared<FCurlHttpResponse>(Url, static_cast<int32>(ResponseCode), MoveTemp(Transfer.ResponseHeaders),
			MoveTemp(Transfer.ResponseBody));
		Request->QueueProgress(Shared);
	}
	FString ErrorText = Transfer.bBodyReadFailed ? FString(TEXT("the request body could not be read"))
		: Transfer.bResponseWriteFailed          ? FString(TEXT("the response body could not be written"))
												 : FString(curl_easy_strerror(Result));
	EHttpFailureReason Reason = ToFailureReason(Result);
	if (Transfer.bActivityTimedOut)
	{
		ErrorText = FString::Printf(TEXT("no data moved for %ld ms"), Transfer.Setup.ActivityTimeoutMs);
		Reason = EHttpFailureReason::TimedOut;
	}
	RemoveTransfer(Transfer);
	Request->QueueCompletion(Shared, Reply, Reason, ErrorText);
}

void FCurlHttpThread::RemoveTransfer(FCurlTransfer& Transfer)
{
	// The easy handle is only detached; the transfer's destructor closes it. Callers hold their
	// own reference, since the erase below may drop the list's last one.
	curl_multi_remove_handle(MultiHandle, Transfer.EasyHandle);
	Transfer.Request.Reset();
	std::erase_if(Running, [&Transfer](const auto& Other) { return &*Other == &Transfer; });
}
