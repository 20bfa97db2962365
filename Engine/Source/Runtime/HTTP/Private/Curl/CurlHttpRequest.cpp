/*
 * Carries one HTTP request from its settings to its delegates, using libcurl on a worker thread.
 * ProcessRequest has MakeSetup check the settings and gather them into an FCurlRequestSetup, which
 * travels to the worker inside an FCurlTransfer. The Queue methods post results to the game
 * thread, where the Deliver methods update the state and call the delegates. CurrentTransfer
 * identifies the run in progress, and results that belong to another transfer are dropped.
 * Failures found before a transfer reaches the worker take the same completion path.
 */
#include "Curl/CurlHttpRequest.h"

#include "Curl/CurlHttpResponse.h"
#include "Curl/CurlHttpThread.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "HttpGameThread.h"
#include "HttpRequestsInFlightRecord.h"
#include "HttpModule.h"

#include <cmath>

namespace
{
	bool HasLineBreak(const FString& Text)
	{
		return Text.Contains(TEXT("\r"), ESearchCase::CaseSensitive)
			|| Text.Contains(TEXT("\n"), ESearchCase::CaseSensitive);
	}

	// Accepts only ASCII letters, digits, '-', '_' and '.', so "X-Id" passes while "X Id", "X:Id"
	// and an empty name fail.
	bool IsToken(const FString& Text)
	{
		if (Text.IsEmpty())
		{
			return false;
		}
		for (const TCHAR Char : Text)
		{
			const bool bAllowed = (Char >= TEXT('A') && Char <= TEXT('Z')) || (Char >= TEXT('a') && Char <= TEXT('z'))
				|| (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('-') || Char == TEXT('_')
				|| Char == TEXT('.');
			if (!bAllowed)
			{
				return false;
			}
		}
		return true;
	}

	std::string ToUtf8(const FString& Text)
	{
		const FTCHARToUTF8 Utf8(*Text, Text.Len());
		// The length is that of the converted text, since one character can take several bytes in
		// UTF-8.
		return std::string(Utf8.Get(), Utf8.Length());
	}

	long ToMilliseconds(float Seconds)
	{
		// Rounds up so that a short positive limit does not turn into 0, which MakeSetup treats as
		// no limit: 0.0004 seconds becomes 1 ms. Zero and negative values give 0.
		return Seconds > 0.0f ? static_cast<long>(std::ceil(Seconds * 1000.0f)) : 0;
	}
}

FCurlHttpRequest::FCurlHttpRequest(FCurlHttpThread& InThread) : Thread(InThread)
{
}

FString FCurlHttpRequest::GetURLParameter(const FString& ParameterName) const
{
	// A missing parameter gives an empty string, the same as one that is present without a value.
	return FGenericPlatformHttp::GetUrlParameter(URL, ParameterName).Get(FString());
}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	return UE::Http::Private::FindHeader(Headers, HeaderName);
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	return UE::Http::Private::FormatHeaders(Headers);
}

uint64 FCurlHttpRequest::GetContentLength() const
{
	// A stream takes precedence over the bytes. One of unknown size reports a negative total,
	// which is shown as 0 here, while MakeSetup refuses to send it.
	if (PayloadStream.IsValid())
	{
		return static_cast<uint64>(FMath::Max<int64>(PayloadStream->TotalSize(), 0));
	}
	return Payload.Num();
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	// The body has one source at a time; a stream left in place would win over the new bytes.
	PayloadStream.Reset();
	Payload = ContentPayload;
}

void FCurlHttpRequest::SetContent(TArray<uint8>&& ContentPayload)
{
	PayloadStream.Reset();
	Payload = MoveTemp(ContentPayload);
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	const FTCHARToUTF8 Utf8(*ContentString, ContentString.Len());
	PayloadStream.Reset();
	Payload.Reset();
	// Stores the UTF-8 bytes without a terminator, so the content length can exceed the number of
	// characters.
	Payload.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

bool FCurlHttpRequest::SetContentFromStream(TSharedRef<FArchive, ESPMode::ThreadSafe> Stream)
{
	// The worker reads the stream of a running request.
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("SetContentFromStream: the request to %s is running; its body stays."), *URL);
		return false;
	}
	// Frees the old bytes, as the stream now supplies the body.
	Payload.Empty();
	PayloadStream = Stream;
	return true;
}

bool FCurlHttpRequest::SetContentAsStreamedFile(const FString& Filename)
{
	// Checked before opening, so that a running request does not cause the file to be opened for
	// nothing.
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("SetContentAsStreamedFile: the request to %s is running; its body stays."), *URL);
		return false;
	}
	FArchive* const File = IFileManager::Get().CreateFileReader(*Filename);
	if (File == nullptr)
	{
		UE_LOG(LogHttp, Warning, TEXT("SetContentAsStreamedFile: %s cannot be opened."), *Filename);
		return false;
	}
	// The shared reference takes ownership of the raw reader and deletes it when the last holder
	// lets go.
	return SetContentFromStream(TSharedRef<FArchive, ESPMode::ThreadSafe>(File));
}

bool FCurlHttpRequest::SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream)
{
	// The worker writes the stream of a running request.
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("SetResponseBodyReceiveStream: the request to %s is running."), *URL);
		return false;
	}
	ResponseStream = Stream;
	return true;
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	Headers.Add(HeaderName, HeaderValue);
}

void FCurlHttpRequest::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	FString* Existing = Headers.Find(HeaderName);
	// A missing or empty header is simply set, so the value does not begin with a comma; adding
	// "b" to "a" gives "a, b".
	if (Existing == nullptr || Existing->IsEmpty())
	{
		SetHeader(HeaderName, AdditionalHeaderValue);
		return;
	}
	*Existing += TEXT(", ") + AdditionalHeaderValue;
}

// Returns an empty string on success, otherwise the reason for refusal. On refusal OutSetup may be
// partly filled and must not be used.
FString FCurlHttpRequest::MakeSetup(FCurlRequestSetup& OutSetup) const
{
	if (!URL.StartsWith(TEXT("http://")) && !URL.StartsWith(TEXT("https://")))
	{
		return TEXT("only http and https addresses can be requested");
	}
	if (HasLineBreak(URL) || !IsToken(Verb))
	{
		return TEXT("the address or the verb is malformed");
	}
	bool bHasContentType = false;
	bool bHasExpect = false;
	for (const auto& Header : Headers)
	{
		// A line break would start a header of its own.
		if (!IsToken(Header.Key) || HasLineBreak(Header.Value))
		{
			return TEXT("a header name or value is malformed");
		}
		// FString comparison ignores case, so a header set as "content-type" counts too and is not
		// suppressed below.
		bHasContentType |= Header.Key == TEXT("Content-Type");
		bHasExpect |= Header.Key == TEXT("Expect");
		// libcurl drops a header written "Name:"; "Name;" sends it with an empty value.
		OutSetup.HeaderLines.push_back(
			ToUtf8(Header.Value.IsEmpty() ? Header.Key + TEXT(";") : Header.Key + TEXT(": ") + Header.Value));
	}
	// Headers go out exactly as set: none of libcurl's own form type, no 100-continue handshake.
	if (!bHasContentType)
	{
		OutSetup.HeaderLines.push_back("Content-Type:");
	}
	if (!bHasExpect)
	{
		OutSetup.HeaderLines.push_back("Expect:");
	}
	const FHttpModule& Module = FHttpModule::Get();
	OutSetup.Url = ToUtf8(URL);
	OutSetup.Verb = ToUtf8(Verb);
	OutSetup.Body = Payload;
	if (PayloadStream.IsValid())
	{
		// The stream is shared with the worker rather than copied, which is why the stream setters
		// refuse while a request is running.
		OutSetup.BodyStream = PayloadStream;
		OutSetup.BodyStreamSize = PayloadStream->TotalSize();
		if (OutSetup.BodyStreamSize < 0)
		{
			return TEXT("the body stream does not know its size");
		}
	}
	OutSetup.ResponseStream = ResponseStream;
	// The request's own timeout wins; the module's value applies only when none was set.
	OutSetup.TimeoutMs = ToMilliseconds(Timeout.Get(Module.GetHttpTimeout()));
	OutSetup.ConnectTimeoutMs = ToMilliseconds(Module.GetHttpConnectionTimeout());
	OutSetup.ActivityTimeoutMs = ToMilliseconds(ActivityTimeout);
	// Connecting may not outlast the whole request: with a total of 5000 ms, a connection limit of
	// 30000 ms or of 0 becomes 5000 ms. Without a total limit the connection limit stays as it is.
	if (OutSetup.TimeoutMs > 0 && (OutSetup.ConnectTimeoutMs == 0 || OutSetup.ConnectTimeoutMs > OutSetup.TimeoutMs))
	{
		OutSetup.ConnectTimeoutMs = OutSetup.TimeoutMs;
	}
	return FString();
}

bool FCurlHttpRequest::ProcessRequest()
{
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: the request to %s is running already."), *URL);
		return false;
	}
	// Everything left from an earlier run is cleared before the setup is checked, so that a
	// refused setup also starts from a fresh state and a finished request can be started again.
	Status = EHttpRequestStatus::Processing;
	FailureReason = EHttpFailureReason::None;
	Response.Reset();
	bCancelRequested = false;
	LastReportedSent = 0;
	LastReportedReceived = 0;
	StartSeconds = FPlatformTime::Seconds();
	ElapsedSeconds = 0.0;
	// Kept apart from URL so that the settle note names the same address as this start note, even
	// if URL changes meanwhile.
	StartedURL = URL;
	UE::Http::Private::NoteRequestStarted(StartedURL);

	FCurlRequestSetup Setup;
	const FString SetupError = MakeSetup(Setup);
	if (!SetupError.IsEmpty())
	{
		QueueLocalFailure(EHttpFailureReason::Other, SetupError);
		// False does not mean silence: the queued failure still reaches CompleteDelegate, so a
		// caller should not also handle the failure from the return value.
		return false;
	}
	const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe> Transfer =
		MakeShared<FCurlTransfer>(MoveTemp(Setup), StaticCastSharedRef<FCurlHttpRequest>(AsShared()));
	// Must be set before the worker gets the transfer, because DeliverCompletion drops results
	// whose transfer is not the current one.
	CurrentTransfer = Transfer;
	Thread.AddTransfer(Transfer);
	return true;
}

void FCurlHttpRequest::CancelRequest()
{
	// A repeated cancel, or one after the end, does nothing. ProcessRequest clears the flag, so a
	// later run can be cancelled again.
	if (bCancelRequested || EHttpRequestStatus::IsFinished(Status))
	{
		return;
	}
	bCancelRequested = true;
	// A request that never ran has no transfer to stop, so it is marked as started and then
	// failed, and its listener still gets a completion.
	if (Status == EHttpRequestStatus::NotStarted)
	{
		Status = EHttpRequestStatus::Processing;
		StartSeconds = FPlatformTime::Seconds();
		StartedURL = URL;
		UE::Http::Private::NoteRequestStarted(StartedURL);
		QueueLocalFailure(EHttpFailureReason::Cancelled, TEXT("cancelled"));
		return;
	}
	// The worker ignores a run that has finished meanwhile; its completion then reports the cancellation.
	if (CurrentTransfer.IsValid())
	{
		// This only asks the worker to stop; Status stays Processing until the completion is
		// delivered.
		Thread.CancelTransfer(CurrentTransfer.ToSharedRef());
	}
}

float FCurlHttpRequest::GetElapsedTime() const
{
	if (Status == EHttpRequestStatus::Processing)
	{
		// The time keeps growing during a run and is frozen by DeliverCompletion.
		return static_cast<float>(FPlatformTime::Seconds() - StartSeconds);
	}
	return static_cast<float>(ElapsedSeconds);
}

void FCurlHttpRequest::QueueProgress(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer)
{
	// The exchange returns the old value, so only the first caller posts and later updates share
	// that pending delivery. This keeps a fast transfer from flooding the game thread.
	if (Transfer->bProgressQueued.exchange(true))
	{
		return;
	}
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = StaticCastSharedRef<FCurlHttpRequest>(AsShared());
	UE::Http::Private::PostToGameThread([Self, Transfer]() { Self->DeliverProgress(Transfer); });
}

void FCurlHttpRequest::QueueCompletion(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer,
	FHttpResponsePtr Reply, EHttpFailureReason Reason, const FString& ErrorText)
{
	// The captured reference keeps the request alive until the posted call has run, even if its
	// owner has dropped it.
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = StaticCastSharedRef<FCurlHttpRequest>(AsShared());
	const TSharedPtr<FCurlTransfer, ESPMode::ThreadSafe> Run = Transfer;
	UE::Http::Private::PostToGameThread(
		[Self, Run, Reply, Reason, ErrorText]() { Self->DeliverCompletion(Run, Reply, Reason, ErrorText); });
}

void FCurlHttpRequest::QueueLocalFailure(EHttpFailureReason Reason, const FString& ErrorText)
{
	// An empty transfer that the worker never sees; it only serves as an identity, so that
	// DeliverCompletion accepts this failure as belonging to the current run.
	const TSharedPtr<FCurlTransfer, ESPMode::ThreadSafe> Token =
		MakeShared<FCurlTransfer>(FCurlRequestSetup(), nullptr);
	CurrentTransfer = Token;
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = StaticCastSharedRef<FCurlHttpRequest>(AsShared());
	UE::Http::Private::PostToGameThread(
		[Self, Token, Reason, ErrorText]() { Self->DeliverCompletion(Token, nullptr, Reason, ErrorText); });
}

void FCurlHttpRequest::DeliverProgress(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer)
{
	// Cleared before the counters are read: bytes arriving after this point can queue another
	// delivery. Clearing it afterwards could lose the last update.
	Transfer->bProgressQueued = false;
	if (CurrentTransfer != Transfer.ToSharedPtr() || bCancelRequested)
	{
		return;
	}
	const uint64 Sent = Transfer->BytesSent;
	const uint64 Received = Transfer->BytesReceived;
	// Nothing new since the last report, so the delegates are not called.
	if (Sent == LastReportedSent && Received == LastReportedReceived)
	{
		return;
	}
	LastReportedSent = Sent;
	LastReportedReceived = Received;
	const FHttpRequestPtr Self = AsShared();
	// The 64-bit delegate carries the full counts; int32 holds at most 2147483647, so listeners
	// for larger bodies need this one.
	ProgressDelegate64.ExecuteIfBound(Self, Sent, Received);
	ProgressDelegate.ExecuteIfBound(Self, static_cast<int32>(Sent), static_cast<int32>(Received));
}

void FCurlHttpRequest::DeliverCompletion(const TSharedPtr<FCurlTransfer, ESPMode::ThreadSafe>& Transfer,
	FHttpResponsePtr Reply, EHttpFailureReason Reason, const FString& ErrorText)
{
	// The result belongs to an earlier run and must not change the state of the present one.
	if (CurrentTransfer != Transfer)
	{
		return;
	}
	// Clearing it means a second result for the same transfer fails the check above, so a run
	// completes only once.
	CurrentTransfer.Reset();
	// A cancel wins even over a reply that arrived first: the reply is discarded and the run ends
	// as cancelled.
	if (bCancelRequested)
	{
		Reply.Reset();
		Reason = EHttpFailureReason::Cancelled;
	}
	// Success means that a reply exists; its HTTP status code is not examined here, so listeners
	// must check it themselves.
	const bool bConnected = Reply.IsValid();
	if (!bConnected && Reason != EHttpFailureReason::Cancelled)
	{
		UE_LOG(LogHttp, Warning, TEXT("%s %s failed: %s"), *Verb, *URL, *ErrorText);
	}
	// The final state is stored before the delegate runs, so a listener can read it, and
	// ProcessRequest no longer sees a running request if called from there.
	Status = bConnected ? EHttpRequestStatus::Succeeded : EHttpRequestStatus::Failed;
	FailureReason = bConnected ? EHttpFailureReason::None : Reason;
	Response = Reply;
	ElapsedSeconds = FPlatformTime::Seconds() - StartSeconds;
	// Taken first: the delegate may start the request again.
	const FString SettledURL = MoveTemp(StartedURL);
	CompleteDelegate.ExecuteIfBound(AsShared(), Response, bConnected);
	// Uses the local copy, because a restart inside the delegate has by now stored a new
	// StartedURL.
	UE::Http::Private::NoteRequestSettled(SettledURL);
}
