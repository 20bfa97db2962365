/*
 * Runs requests through FHttpModule against the fixture's server and checks what a caller sees:
 * status, failure reason, response, progress and headers. The usual path is to make a request,
 * bind an FRecordedRequest to its delegates, start it and pump the game thread until the
 * completion is recorded. Delegates wait for that pump, so checks placed between start and pump
 * show what must not happen inside the call. Server faults are set before the start, so that the
 * request is sure to meet them.
 */
#include "HttpTestHelpers.h"

#include "Misc/OutputDevice.h"

namespace
{
	TEST_F(FHttpTest, CompletesOnTheGameThreadAfterTheStartingCallReturns)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		Record.Bind(*Request);

		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);
		ASSERT_TRUE(Server.WaitForRequests("/hello", 1, std::chrono::seconds(30)));
		// Waits without pumping: once a task is queued, a count of zero below proves that the
		// delegate is held back for the game thread, not merely that the reply is late.
		ASSERT_TRUE(WaitUntil([]() { return FStandInEngineLoop::GetNumQueuedGameThreadTasks() > 0; }))
			<< "the reply's completion is queued for the game thread";
		EXPECT_EQ(Record.Completions, 0) << "completions wait for the game thread's queue";

		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.IsComplete(); }));
		// One more pump after the completion would deliver a second one, if it had been queued.
		FStandInEngineLoop::PumpGameThread();
		EXPECT_EQ(Record.Completions, 1);
		EXPECT_TRUE(Record.bCompletedOnGameThread);
		EXPECT_TRUE(Record.bConnected);
		ASSERT_TRUE(Record.Response.IsValid());
		EXPECT_EQ(Record.Response->GetResponseCode(), 200);
		EXPECT_EQ(ToStd(Record.Response->GetContentAsString()), "{\"greeting\":\"héllo\"}");
		EXPECT_EQ(Record.Response->GetContentType(), TEXT("application/json"));
		EXPECT_EQ(Record.Response->GetHeader(TEXT("content-type")), TEXT("application/json"));
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
		EXPECT_EQ(Request->GetResponse(), Record.Response);
		EXPECT_GE(Request->GetElapsedTime(), 0.0f);
	}

	TEST_F(FHttpTest, EveryStatusCodeIsAResponse)
	{
		// Redirect, client error and server error codes all count as connected. Failed is kept for
		// requests that got no reply, so callers have to look at the code themselves.
		for (const int32 Code : {201, 302, 401, 404, 409, 500})
		{
			FRecordedRequest Record;
			TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request =
				MakeRequest(TEXT("GET"), "/status?code=" + std::to_string(Code));
			ASSERT_TRUE(RunToCompletion(*Request, Record));
			EXPECT_TRUE(Record.bConnected) << Code;
			ASSERT_TRUE(Record.Response.IsValid()) << Code;
			EXPECT_EQ(Record.Response->GetResponseCode(), Code);
			EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
		}
	}

	TEST_F(FHttpTest, LargeBodiesTravelBothWaysWithProgressBeforeTheCompletion)
	{
		TArray<uint8> Upload;
		Upload.SetNum(8 * 1024 * 1024);
		for (int32 Index = 0; Index < Upload.Num(); ++Index)
		{
			// The first term repeats every 256 bytes; the second shifts each 4 KiB block by one,
			// so neighbouring blocks differ. Byte 0 is 0, while byte 4096 is 53248 + 1, which is 1
			// after the cast. A lost or doubled block therefore breaks the comparison.
			Upload[Index] = static_cast<uint8>(Index * 13 + Index / 4096);
		}
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("POST"), "/echo");
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/octet-stream"));
		Request->SetContent(Upload);
		ASSERT_TRUE(RunToCompletion(*Request, Record));
		FStandInEngineLoop::PumpGameThread();

		ASSERT_TRUE(Record.Response.IsValid());
		EXPECT_TRUE(Record.Response->GetContent() == Upload);
		// Two is the least possible: one progress report and the completion.
		ASSERT_GE(Record.Events.Num(), 2);
		EXPECT_EQ(Record.Events.Last(), TEXT("complete"));
		EXPECT_EQ(Record.Events.FindLast(TEXT("complete")), Record.Events.Num() - 1) << "nothing after the completion";
		EXPECT_EQ(Record.LastSent, static_cast<uint64>(Upload.Num()));
		EXPECT_EQ(Record.LastReceived, static_cast<uint64>(Upload.Num()));
		ASSERT_EQ(Server.GetRequests("/echo").size(), 1u);
		EXPECT_EQ(Server.GetRequests("/echo")[0].Body.size(), static_cast<size_t>(Upload.Num()));
	}

	TEST_F(FHttpTest, ADownloadReportsProgressUpToItsSize)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/bytes?n=20000000");
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		ASSERT_TRUE(Record.Response.IsValid());
		const TArray<uint8>& Content = Record.Response->GetContent();
		ASSERT_EQ(Content.Num(), 20000000);
		// Spot check of the server's byte pattern: 12345 * 31 + 7 is 382702, which the cast cuts
		// to 238.
		EXPECT_EQ(Content[12345], static_cast<uint8>(12345 * 31 + 7));
		EXPECT_EQ(Record.Response->GetContentLength(), 20000000u);
		EXPECT_GE(Record.Events.Num(), 2);
		EXPECT_EQ(Record.LastReceived, 20000000u);
		EXPECT_EQ(Record.Events.Last(), TEXT("complete"));
	}

	TEST_F(FHttpTest, NoConnectionCompletesWithFailureAndNoResponse)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		// Nothing listens on this port, so the failure comes from connecting and not from a time
		// limit.
		Request->SetURL(ToFString(Server.GetClosedPortUrl() + "/hello"));
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		EXPECT_FALSE(Record.bConnected);
		EXPECT_FALSE(Record.Response.IsValid());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::ConnectionError);
	}

	TEST_F(FHttpTest, ASilentServerEndsTheRequestAtItsTimeout)
	{
		Server.SetFault("/hello", FakeContent::FFakeFault::NoAnswer());
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		// Without a limit of its own the request would wait for the module's default, 180 seconds
		// unless changed.
		Request->SetTimeout(0.3f);
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		EXPECT_FALSE(Record.bConnected);
		EXPECT_FALSE(Record.Response.IsValid());
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::TimedOut);
	}

	TEST_F(FHttpTest, TheModuleDefaultTimeoutAppliesWithoutOneOfTheRequest)
	{
		Server.SetFault("/hello", FakeContent::FFakeFault::NoAnswer());
		const float OldTimeout = FHttpModule::Get().GetHttpTimeout();
		FHttpModule::Get().SetHttpTimeout(0.3f);
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		Record.Bind(*Request);

		ASSERT_TRUE(Request->ProcessRequest());
		// The old default is back while the request is still running, so the test passes only if
		// the limit was taken when the request started. It also keeps the short limit away from
		// later tests.
		FHttpModule::Get().SetHttpTimeout(OldTimeout);
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.IsComplete(); }));
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::TimedOut);
	}

	TEST_F(FHttpTest, ACancelledRequestCompletesOnceWithFailure)
	{
		Server.SetFault("/hello", FakeContent::FFakeFault::NoAnswer());
		FRecordedRequest Running;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		Running.Bind(*Request);
		ASSERT_TRUE(Request->ProcessRequest());
		// The server must have the request first; otherwise the cancellation could hit one that
		// has not been sent yet.
		ASSERT_TRUE(Server.WaitForRequests("/hello", 1, std::chrono::seconds(30)));

		Request->CancelRequest();
		// The second call finds the request already cancelled and must not queue another
		// completion.
		Request->CancelRequest();
		EXPECT_EQ(Running.Completions, 0) << "not inside the call";
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Running.IsComplete(); }));
		// Gives the worker thread time to queue a late second completion, which the next pump
		// would then deliver and count.
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		FStandInEngineLoop::PumpGameThread();
		EXPECT_EQ(Running.Completions, 1);
		EXPECT_FALSE(Running.bConnected);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);

		FRecordedRequest NeverStarted;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Idle = MakeRequest(TEXT("GET"), "/hello");
		NeverStarted.Bind(*Idle);
		// A request that was never started completes with failure as well, so a caller waiting for
		// the delegate is not left hanging.
		Idle->CancelRequest();
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return NeverStarted.IsComplete(); }));
		EXPECT_EQ(NeverStarted.Completions, 1);
		EXPECT_EQ(Idle->GetStatus(), EHttpRequestStatus::Failed);
	}

	TEST_F(FHttpTest, CancellingAfterTheCompletionChangesNothing)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		Request->CancelRequest();
		// Pumping gives a wrongly queued failure the chance to show up before the count and status
		// are checked.
		FStandInEngineLoop::PumpGameThread();
		EXPECT_EQ(Record.Completions, 1);
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
	}

	TEST_F(FHttpTest, OnlyHttpAndHttpsAddressesAreRequested)
	{
		for (const TCHAR* Url :
			{TEXT("ftp://127.0.0.1/file"), TEXT("file:///etc/passwd"), TEXT("127.0.0.1/hello"), TEXT("")})
		{
			FRecordedRequest Record;
			TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Url);
			Record.Bind(*Request);

			// A refusal is reported twice: at once by the return value, and later by the delegate.
			// Callers that handle failure in both places handle it twice.
			EXPECT_FALSE(Request->ProcessRequest()) << ToStd(Url);
			EXPECT_EQ(Record.Completions, 0);
			ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.IsComplete(); }));
			EXPECT_FALSE(Record.bConnected);
			EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		}
	}

	TEST_F(FHttpTest, HeadersGoOutExactlyAsSet)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("POST"), "/echo");
		Request->SetHeader(TEXT("X-Session-Token"), TEXT("tok"));
		Request->AppendToHeader(TEXT("Accept-Language"), TEXT("zh"));
		// The first append creates the header and the second joins it with a comma and a space,
		// giving "zh, en".
		Request->AppendToHeader(TEXT("Accept-Language"), TEXT("en"));
		// The two Chinese characters take three bytes each in UTF-8, so the body is 12 bytes for 8
		// characters. A Content-Length taken from the character count would cut it short.
		Request->SetContentAsString(TEXT("a=1&b=用户"));
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		const std::vector<FakeContent::FFakeRequest> Received = Server.GetRequests("/echo");
		ASSERT_EQ(Received.size(), 1u);
		const FakeContent::FFakeRequest& Sent = Received[0];
		EXPECT_EQ(Sent.GetHeader("X-Session-Token"), "tok");
		EXPECT_FALSE(Sent.FindHeader("Cookie"));
		EXPECT_EQ(Sent.GetHeader("Accept-Language"), "zh, en");
		// libcurl can add Content-Type and Expect to a POST by itself. They have to be suppressed,
		// since only headers the caller set may go out beyond the necessary ones.
		EXPECT_FALSE(Sent.FindHeader("Content-Type"));
		EXPECT_FALSE(Sent.FindHeader("Expect"));
		EXPECT_FALSE(Sent.FindHeader("X-Requested-With"));
		EXPECT_EQ(Sent.Body, "a=1&b=用户");
		EXPECT_EQ(Sent.GetHeader("Content-Length"), std::to_string(Sent.Body.size()));
	}

	TEST_F(FHttpTest, AHeaderWithALineBreakIsRefused)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		// Sent as it stands, the line break would end the Cookie header and turn the rest into a
		// header of its own.
		Request->SetHeader(TEXT("Cookie"), TEXT("session=x\r\nX-Admin: 1"));
		Record.Bind(*Request);

		EXPECT_FALSE(Request->ProcessRequest());
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.IsComplete(); }));
		EXPECT_FALSE(Record.bConnected);
		// The refusal comes before anything is sent, so the server has no request on record.
		EXPECT_TRUE(Server.GetRequests("/hello").empty());
	}

	// Collects the text of every message logged while it is in scope. Messages are joined without
	// separators or categories, which is enough for searching.
	class FCapturedLog : public FOutputDevice
	{
	public:
		FCapturedLog() { FOutputDeviceRedirector::Get()->AddOutputDevice(this); }
		// The redirector was given a plain pointer to this object, so it has to be removed before
		// the object goes away.
		~FCapturedLog() { FOutputDeviceRedirector::Get()->RemoveOutputDevice(this); }

		virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			Text += Message;
		}

		FString Text;
	};

	TEST_F(FHttpTest, HeaderValuesNeverReachTheLog)
	{
		FCapturedLog Log;
		// One address answers with 401 and the other refuses the connection, so logging is checked
		// for both a reply and a failure.
		for (const std::string& Base : {Server.GetBaseUrl(), Server.GetClosedPortUrl()})
		{
			FRecordedRequest Record;
			TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(ToFString(Base + "/status?code=401"));
			Request->SetHeader(TEXT("Cookie"), TEXT("session=SECRETCOOKIE"));
			Request->SetHeader(TEXT("X-Session-Token"), TEXT("SECRETTOKEN"));
			Record.Bind(*Request);
			Request->ProcessRequest();
			ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.IsComplete(); }));
		}
		// Both header values start with SECRET, so one search covers them.
		EXPECT_FALSE(Log.Text.Contains(TEXT("SECRET")));
		// Also proves that the capture works: with an empty log the check above would pass without
		// meaning anything.
		EXPECT_TRUE(Log.Text.Contains(TEXT("failed"))) << "the failed request is logged, without its headers";
	}

	TEST_F(FHttpTest, ARequestRunsToItsCompletionWithoutItsCaller)
	{
		bool bCompleted = false;
		{
			// The inner scope drops the caller's only reference right after the start, so the
			// module's own reference has to carry the request through. bCompleted lives outside
			// because the delegate writes to it later.
			TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
			Request->OnProcessRequestComplete().BindLambda(
				[&bCompleted](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
			{ bCompleted = bConnected && Response.IsValid() && Response->GetResponseCode() == 200; });
			ASSERT_TRUE(Request->ProcessRequest());
		}
		EXPECT_TRUE(PumpGameThreadUntil([&]() { return bCompleted; }));
	}

	TEST_F(FHttpTest, ARequestCanRunAgainAfterItCompleted)
	{
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		Record.Bind(*Request);
		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_FALSE(Request->ProcessRequest()) << "running already";
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.Completions == 1; }));

		ASSERT_TRUE(Request->ProcessRequest());
		// Waits for the count, because the first run has already left a completion on record. The
		// delegates are bound once and serve both runs; the refused start in between adds no
		// completion.
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.Completions == 2; }));
		EXPECT_EQ(Server.GetRequests("/hello").size(), 2u);
	}
}
