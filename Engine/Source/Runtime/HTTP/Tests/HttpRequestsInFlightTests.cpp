/*
 * Checks when the in-flight and completed tallies change over a request's life. A request counts
 * from its start, or from its cancellation if it never started, until its completion delegate has
 * returned. The tallies are shared by the whole process, so the checks of overall zero need every
 * earlier request to have settled.
 */
#include "HttpTestHelpers.h"

#include "Testing/HttpRequestsInFlight.h"

namespace
{
	TEST_F(FHttpTest, ARequestIsInFlightUntilItsCompletionDelegateHasReturned)
	{
		// Completed counts only grow and earlier tests also request this path, so the test
		// compares against a starting value.
		const int32 CompletedBefore = FHttpRequestsInFlight::GetNumCompleted(TEXT("/hello"));
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		TOptional<int32> InFlightInsideDelegate;
		Request->OnProcessRequestComplete().BindLambda(
			[&InFlightInsideDelegate](FHttpRequestPtr, FHttpResponsePtr, bool)
		{ InFlightInsideDelegate = FHttpRequestsInFlight::GetNum(TEXT("/hello")); });
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(TEXT("/hello")), 0) << "not before it starts";

		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_FALSE(Request->ProcessRequest()) << "a refused start counts nothing";
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(TEXT("/hello")), 1);
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(TEXT("/status")), 0) << "counted by its URL";
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(), 1);
		ASSERT_TRUE(Server.WaitForRequests("/hello", 1, std::chrono::seconds(30)));
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(TEXT("/hello")), 1) << "answered, but not yet delivered";

		ASSERT_TRUE(PumpGameThreadUntil([&]() { return InFlightInsideDelegate.IsSet(); }));
		// Settling is noted after the delegate returns. A waiter that sees zero therefore knows
		// that the delegate's work is done too.
		EXPECT_EQ(InFlightInsideDelegate, TOptional<int32>(1)) << "in flight while its delegate runs";
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(), 0);
		EXPECT_EQ(FHttpRequestsInFlight::GetNumCompleted(TEXT("/hello")), CompletedBefore + 1);
	}

	TEST_F(FHttpTest, CancelledAndRestartedRequestsSettleOncePerStart)
	{
		const int32 CompletedBefore = FHttpRequestsInFlight::GetNumCompleted(TEXT("/hello"));
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Idle = MakeRequest(TEXT("GET"), "/hello");
		Idle->CancelRequest();
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(TEXT("/hello")), 1) << "its cancellation is still to be delivered";
		ASSERT_TRUE(PumpGameThreadUntil([]() { return FHttpRequestsInFlight::GetNum() == 0; }));
		EXPECT_EQ(FHttpRequestsInFlight::GetNumCompleted(TEXT("/hello")), CompletedBefore + 1);

		// A delegate that starts its request again: the second run is in flight once the first has settled.
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Twice = MakeRequest(TEXT("GET"), "/hello");
		int32 Runs = 0;
		Twice->OnProcessRequestComplete().BindLambda([&Runs](FHttpRequestPtr Request, FHttpResponsePtr, bool)
		{
			if (++Runs == 1)
			{
				Request->ProcessRequest();
			}
		});
		ASSERT_TRUE(Twice->ProcessRequest());
		ASSERT_TRUE(PumpGameThreadUntil([&Runs]() { return Runs == 1; }));
		// The first run has settled and the one started inside its delegate has not, so exactly
		// one remains.
		EXPECT_EQ(FHttpRequestsInFlight::GetNum(TEXT("/hello")), 1);
		ASSERT_TRUE(PumpGameThreadUntil([]() { return FHttpRequestsInFlight::GetNum() == 0; }));
		EXPECT_EQ(Runs, 2);
		// One settlement for the cancelled request and two for the runs of the restarted one make
		// three.
		EXPECT_EQ(FHttpRequestsInFlight::GetNumCompleted(TEXT("/hello")), CompletedBefore + 3);
	}
}
