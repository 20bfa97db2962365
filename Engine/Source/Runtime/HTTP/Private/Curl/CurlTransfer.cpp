/*
 * Configures one libcurl easy handle per run and supplies the callbacks through which libcurl
 * moves that run's data. CreateEasyHandle passes the transfer itself as user data, so the
 * callbacks reach the setup, streams and counters through it. ReceiveHeader and ReceiveBody
 * collect the reply, SendBody and RewindBody serve a streamed request body, and ReportProgress
 * publishes byte counts and ends idle runs. They run inside the worker's libcurl calls and leave
 * the cause of an abort in flags that FinishTransfer reads.
 */
#include "Curl/CurlTransfer.h"

#include "Curl/CurlHttpRequest.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
	constexpr long UploadBufferSize = 512 * 1024;

	size_t ReceiveBody(char* Data, size_t Size, size_t Count, void* UserData)
	{
		FCurlTransfer& Transfer = *static_cast<FCurlTransfer*>(UserData);
		const size_t Bytes = Size * Count;
		// Counted apart from ResponseBody, which stays empty when a stream takes the bytes.
		Transfer.ResponseBodySize += Bytes;
		if (Transfer.Setup.ResponseStream.IsValid())
		{
			FArchive& Stream = *Transfer.Setup.ResponseStream;
			Stream.Serialize(Data, static_cast<int64>(Bytes));
			// Any other count than Bytes makes libcurl end the run.
			Transfer.bResponseWriteFailed = Stream.IsError();
			return Transfer.bResponseWriteFailed ? 0 : Bytes;
		}
		TArray<uint8>& Body = Transfer.ResponseBody;
		// Grows geometrically: the body arrives in many small pieces.
		if (Body.Num() + static_cast<int32>(Bytes) > Body.Max())
		{
			// With 16384 bytes held in a full buffer and 1000 arriving, this reserves 32768 rather
			// than 17384.
			Body.Reserve(std::max(Body.Max() * 2, Body.Num() + static_cast<int32>(Bytes)));
		}
		Body.Append(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Bytes));
		return Bytes;
	}

	/** Keeps the headers of the last response only: a redirect starts a new list. */
	size_t ReceiveHeader(char* Data, size_t Size, size_t Count, void* UserData)
	{
		FCurlTransfer& Transfer = *static_cast<FCurlTransfer*>(UserData);
		const size_t Bytes = Size * Count;
		// libcurl passes one header line per call with its line ending, which TrimEnd removes. The
		// blank line that closes the headers has no colon and is skipped below.
		FString Line = FString(FUTF8ToTCHAR(Data, static_cast<int32>(Bytes))).TrimEnd();
		if (Line.StartsWith(TEXT("HTTP/"), ESearchCase::CaseSensitive))
		{
			Transfer.ResponseHeaders.Empty();
			return Bytes;
		}
		FString Name;
		FString Value;
		// Splits at the first colon, so "X-Time: 10:30" gives the value "10:30".
		if (Line.Split(TEXT(":"), &Name, &Value, ESearchCase::CaseSensitive))
		{
			Name.TrimStartAndEndInline();
			Value.TrimStartAndEndInline();
			FString& Existing = Transfer.ResponseHeaders.FindOrAdd(Name);
			// Repeated headers are joined: the values "a" and "b" become "a, b".
			Existing = Existing.IsEmpty() ? Value : Existing + TEXT(", ") + Value;
		}
		return Bytes;
	}

	size_t SendBody(char* Buffer, size_t Size, size_t Count, void* UserData)
	{
		FCurlTransfer& Transfer = *static_cast<FCurlTransfer*>(UserData);
		FArchive& Stream = *Transfer.Setup.BodyStream;
		// The stream's position is the only record of what has been sent. With a size of 1000 and
		// a position of 900, at most 100 bytes go out; the next call returns 0, which ends the
		// body.
		const int64 Left = FMath::Max<int64>(Transfer.Setup.BodyStreamSize - Stream.Tell(), 0);
		const int64 Bytes = FMath::Min<int64>(static_cast<int64>(Size * Count), Left);
		Stream.Serialize(Buffer, Bytes);
		if (Stream.IsError())
		{
			Transfer.bBodyReadFailed = true;
			return CURL_READFUNC_ABORT;
		}
		return static_cast<size_t>(Bytes);
	}

	/** libcurl starts the body over when it sends the request again (a redirect that keeps the body). */
	int RewindBody(void* UserData, curl_off_t Offset, int Origin)
	{
		FCurlTransfer& Transfer = *static_cast<FCurlTransfer*>(UserData);
		// An offset equal to the size is allowed and leaves nothing to send.
		if (Origin != SEEK_SET || Offset < 0 || Offset > Transfer.Setup.BodyStreamSize)
		{
			return CURL_SEEKFUNC_CANTSEEK;
		}
		Transfer.Setup.BodyStream->Seek(Offset);
		return Transfer.Setup.BodyStream->IsError() ? CURL_SEEKFUNC_FAIL : CURL_SEEKFUNC_OK;
	}

	/**
	 * The engine's clock, so that a test's manual clock can make a request idle without waiting; and whether it is the
	 * real one, which reads the steady clock (a manual clock reads anything else).
	 */
	double ReadEngineClock(bool& bOutReal)
	{
		const double Now = FPlatformTime::Seconds();
		const double Steady =
			std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
		// The two clocks are read one after the other, so a small gap is accepted. A manual clock
		// at 10 s beside a steady clock at 500 s is not real.
		bOutReal = std::abs(Steady - Now) < 1.0;
		return Now;
	}

	// libcurl also calls this while nothing moves, which is what lets an idle run be noticed.
	int ReportProgress(void* UserData, curl_off_t DownloadTotal, curl_off_t DownloadNow, curl_off_t UploadTotal,
		curl_off_t UploadNow)
	{
		FCurlTransfer& Transfer = *static_cast<FCurlTransfer*>(UserData);
		const uint64 Sent = static_cast<uint64>(UploadNow);
		const uint64 Received = static_cast<uint64>(DownloadNow);
		bool bRealClock = false;
		const double Now = ReadEngineClock(bRealClock);
		// A switch between the real clock and a test's manual clock is no time passing.
		if (Sent != Transfer.BytesSent || Received != Transfer.BytesReceived
			|| bRealClock != Transfer.bRealActivityClock || Now < Transfer.LastActivity)
		{
			// Restarts the idle measurement from this call.
			Transfer.LastActivity = Now;
			Transfer.bRealActivityClock = bRealClock;
		}
		// Stored only after the comparison above, which needs the previous counts.
		Transfer.BytesSent = Sent;
		Transfer.BytesReceived = Received;
		// With a limit of 5000 ms and the last activity at 100.0 s, a call at 105.0 s gives 5000
		// and goes on; one at 105.5 s gives 5500 and ends the run.
		const long Idle = static_cast<long>((Now - Transfer.LastActivity) * 1000.0);
		// A non-zero result makes libcurl end the run.
		Transfer.bActivityTimedOut = Transfer.Setup.ActivityTimeoutMs > 0 && Idle > Transfer.Setup.ActivityTimeoutMs;
		return Transfer.bActivityTimedOut ? 1 : 0;
	}
}

FCurlTransfer::FCurlTransfer(FCurlRequestSetup&& InSetup,
	const TSharedPtr<FCurlHttpRequest, ESPMode::ThreadSafe>& InRequest)
	: Setup(MoveTemp(InSetup)), Request(InRequest)
{
}

FCurlTransfer::~FCurlTransfer()
{
	if (EasyHandle)
	{
		// The handle goes before HeaderList, which it refers to without a copy. It must be off the
		// multi handle by now.
		curl_easy_cleanup(EasyHandle);
	}
	curl_slist_free_all(HeaderList);
}

// Called once per transfer. After a failure the handle stays in EasyHandle for the destructor to
// free.
bool FCurlTransfer::CreateEasyHandle(const char* UserAgent)
{
	EasyHandle = curl_easy_init();
	if (EasyHandle == nullptr)
	{
		return false;
	}
	// Without a starting point, a clock at 500 s would read as 500000 ms idle before the first
	// byte moved.
	LastActivity = ReadEngineClock(bRealActivityClock);
	for (const std::string& Line : Setup.HeaderLines)
	{
		HeaderList = curl_slist_append(HeaderList, Line.c_str());
	}
	CURL* Easy = EasyHandle;
	bool bOk = curl_easy_setopt(Easy, CURLOPT_URL, Setup.Url.c_str()) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_PRIVATE, this) == CURLE_OK;
	// Keeps libcurl from using signals for timeouts, which do not suit a process with several
	// threads.
	bOk &= curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
	// Redirects are held to the same two protocols as the first URL.
	bOk &= curl_easy_setopt(Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_USERAGENT, UserAgent) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, HeaderList) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &ReceiveBody) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &ReceiveHeader) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_HEADERDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_XFERINFOFUNCTION, &ReportProgress) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_XFERINFODATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, Setup.TimeoutMs) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, Setup.ConnectTimeoutMs) == CURLE_OK;

	// POST, PUT and PATCH take the body path even when empty, so a length of 0 is declared.
	const bool bHasBody = Setup.Body.Num() > 0 || Setup.BodyStream.IsValid() || Setup.Verb == "POST"
		|| Setup.Verb == "PUT" || Setup.Verb == "PATCH";
	if (Setup.Verb == "HEAD")
	{
		bOk &= curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
	}
	else if (bHasBody)
	{
		bOk &= SetBodyOptions();
	}
	// SetBodyOptions makes libcurl send a POST, so other verbs are put back by name: a PUT with
	// three bytes is set up as a POST and then renamed. The comparison is by exact case.
	if (Setup.Verb != "GET" && Setup.Verb != "HEAD" && Setup.Verb != "POST")
	{
		bOk &= curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, Setup.Verb.c_str()) == CURLE_OK;
	}
	else if (Setup.Verb == "GET" && bHasBody)
	{
		bOk &= curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, "GET") == CURLE_OK;
	}
	return bOk;
}

bool FCurlTransfer::SetBodyOptions()
{
	CURL* Easy = EasyHandle;
	if (!Setup.BodyStream.IsValid())
	{
		bool bOk =
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Setup.Body.Num())) == CURLE_OK;
		// libcurl does not copy these bytes, so Setup.Body must stay unchanged during the run. The
		// explicit size lets the body contain zero bytes, and an empty body still passes a
		// non-null pointer so that libcurl does not turn to a read callback.
		bOk &= curl_easy_setopt(Easy, CURLOPT_POSTFIELDS,
				   Setup.Body.Num() > 0 ? reinterpret_cast<const char*>(Setup.Body.GetData()) : "")
			== CURLE_OK;
		return bOk;
	}
	// Every run sends the stream from its start.
	Setup.BodyStream->Seek(0);
	if (Setup.BodyStream->IsError())
	{
		// Fails the whole setup, and StartTransfer then completes the request without running it.
		return false;
	}
	// A POST without POSTFIELDS makes libcurl fetch the body through SendBody, which stops at the
	// size declared here.
	bool bOk = curl_easy_setopt(Easy, CURLOPT_POST, 1L) == CURLE_OK;
	bOk &=
		curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Setup.BodyStreamSize)) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_READFUNCTION, &SendBody) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_READDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_SEEKFUNCTION, &RewindBody) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_SEEKDATA, this) == CURLE_OK;
	// Larger blocks than the default 64 KiB: fewer reads of the stream and fewer sends.
	bOk &= curl_easy_setopt(Easy, CURLOPT_UPLOAD_BUFFERSIZE, UploadBufferSize) == CURLE_OK;
	return bOk;
}
