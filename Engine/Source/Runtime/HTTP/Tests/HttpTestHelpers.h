#pragma once

#include "CoreMinimal.h"
#include "Misc/StandInEngineLoop.h"
#include "FakeContentServer.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

/** Runs Step between checks until Done() holds or TimeoutSeconds of real time have passed; returns Done(). */
template <typename PredicateType, typename StepType>
bool PollUntil(PredicateType&& Done, StepType&& Step, double TimeoutSeconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
	while (!Done() && std::chrono::steady_clock::now() < Deadline)
	{
		Step();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return Done();
}

/** Waits, leaving the game thread's queue as it is, until Done() holds; returns Done(). */
template <typename PredicateType>
bool WaitUntil(PredicateType&& Done, double TimeoutSeconds = 30.0)
{
	return PollUntil(Done, []() {}, TimeoutSeconds);
}

/** Runs the game thread's queue until Done() holds or TimeoutSeconds of real time have passed; returns Done(). */
template <typename PredicateType>
bool PumpGameThreadUntil(PredicateType&& Done, double TimeoutSeconds = 30.0)
{
	return PollUntil(Done, []() { FStandInEngineLoop::PumpGameThread(); }, TimeoutSeconds);
}

inline FString ToFString(const std::string& Utf8)
{
	return FString(FUTF8ToTCHAR(Utf8.data(), static_cast<int32>(Utf8.size())));
}

inline std::string ToStd(const FString& Text)
{
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	return std::string(Utf8.Get(), Utf8.Length());
}

/** What a request reported, in order, and where. */
struct FRecordedRequest
{
	int32 Completions = 0;
	bool bConnected = false;
	bool bCompletedOnGameThread = false;
	FHttpResponsePtr Response;
	/** "progress <sent> <received>" and "complete" in the order they arrived. */
	TArray<FString> Events;
	uint64 LastSent = 0;
	uint64 LastReceived = 0;

	void Bind(IHttpRequest& Request)
	{
		Request.OnProcessRequestComplete().BindLambda(
			[this](FHttpRequestPtr, FHttpResponsePtr InResponse, bool bInConnected)
		{
			++Completions;
			bConnected = bInConnected;
			Response = InResponse;
			bCompletedOnGameThread = IsInGameThread();
			Events.Add(TEXT("complete"));
		});
		Request.OnRequestProgress64().BindLambda([this](FHttpRequestPtr, uint64 Sent, uint64 Received)
		{
			LastSent = Sent;
			LastReceived = Received;
			Events.Add(FString::Printf(TEXT("progress %llu %llu"), Sent, Received));
		});
	}

	bool IsComplete() const { return Completions > 0; }
};

/** A fake content server with a few plain routes for the transport's own tests. */
class FHttpTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Server.Start());
		using namespace FakeContent;
		Server.Route("GET", "/hello", [](const FFakeRequest&, FFakeResponse& Response)
		{ Response.SetText("{\"greeting\":\"héllo\"}", "application/json"); });
		Server.Route("POST", "/echo", [](const FFakeRequest& Request, FFakeResponse& Response)
		{ Response.SetText(Request.Body, "application/octet-stream"); });
		Server.Route("GET", "/bytes", [](const FFakeRequest& Request, FFakeResponse& Response)
		{
			const size_t Count = std::stoul(Request.FindQuery("n").value_or("0"));
			std::string Bytes(Count, '\0');
			for (size_t Index = 0; Index < Count; ++Index)
			{
				Bytes[Index] = static_cast<char>(Index * 31 + 7);
			}
			Response.SetText(Bytes, "application/octet-stream");
		});
		Server.Route("GET", "/status", [](const FFakeRequest& Request, FFakeResponse& Response)
		{ Response.SetText("status body", "text/plain", std::stoi(Request.FindQuery("code").value_or("200"))); });
	}

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeRequest(const FString& Verb, const std::string& PathAndQuery)
	{
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(Verb);
		Request->SetURL(ToFString(Server.GetBaseUrl() + PathAndQuery));
		return Request;
	}

	/** Binds Record, starts the request and runs the game thread until it completed; false when it did not start. */
	static bool RunToCompletion(IHttpRequest& Request, FRecordedRequest& Record)
	{
		Record.Bind(Request);
		const bool bStarted = Request.ProcessRequest();
		EXPECT_TRUE(PumpGameThreadUntil([&Record]() { return Record.IsComplete(); }));
		return bStarted;
	}

	FakeContent::FFakeContentServer Server;
};
