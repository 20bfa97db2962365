/*
 * Checks bodies that pass through archives instead of memory, in both directions, and the activity
 * limit that suits such long transfers. Uploads go to the server's echo route, so the reply shows
 * which bytes really went out; downloads are written to a recording archive. Further tests break a
 * stream halfway, try to swap it during a run, and slow it down to tell an idle request from a
 * busy one. Streams are used on the module's worker thread, so tests inspect them only after the
 * completion.
 */
#include "HttpTestHelpers.h"

#include "HAL/StandInClock.h"
#include "ScopedTempDir.h"
#include "Serialization/MemoryReader.h"

#include <filesystem>
#include <fstream>

namespace
{
	std::string MakePattern(size_t Size)
	{
		std::string Bytes(Size, '\0');
		for (size_t Index = 0; Index < Size; ++Index)
		{
			// The second term shifts each 64 KiB block by one, so a block sent twice or left out
			// shows up: byte 0 is 0, but byte 65536 is 1 after the cast.
			Bytes[Index] = static_cast<char>(Index * 7 + Index / 65536);
		}
		return Bytes;
	}

	FString WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
	{
		// The temporary stream closes at the end of this statement, so the file is complete before
		// its path is returned. Binary mode keeps newline bytes from being translated.
		std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
		return ToFString(Path.string());
	}

	std::string ToBytes(const TArray<uint8>& Content)
	{
		// The length is passed explicitly because the content may hold zero bytes, which would
		// otherwise end the string.
		return std::string(reinterpret_cast<const char*>(Content.GetData()), Content.Num());
	}

	class FHttpStreamedBodyTest : public FHttpTest
	{
	protected:
		TestSupport::FScopedTempDir TempDir{"HttpStreamedBody"};
	};

	TEST_F(FHttpStreamedBodyTest, AStreamedFileGoesOutWholeWithItsLengthEveryRun)
	{
		// The three extra bytes keep the size from being a multiple of any usual block size, so
		// the last read is a short one.
		const std::string Bytes = MakePattern(8 * 1024 * 1024 + 3);
		const FString Path = WriteFile(TempDir.GetPath() / "body.bin", Bytes);
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("POST"), "/echo");
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/octet-stream"));
		ASSERT_TRUE(Request->SetContentAsStreamedFile(Path));
		EXPECT_EQ(Request->GetContentLength(), Bytes.size());
		EXPECT_EQ(Request->GetContent().Num(), 0) << "nothing held in memory";

		ASSERT_TRUE(RunToCompletion(*Request, Record));
		ASSERT_TRUE(Record.Response.IsValid());
		EXPECT_TRUE(ToBytes(Record.Response->GetContent()) == Bytes);
		EXPECT_EQ(Record.LastSent, Bytes.size()) << "progress reaches the body's size";
		EXPECT_EQ(Record.Events.Last(), TEXT("complete"));

		ASSERT_TRUE(Request->ProcessRequest()) << "a second run sends the stream from its start";
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.Completions == 2; }));
		const std::vector<FakeContent::FFakeRequest> Received = Server.GetRequests("/echo");
		ASSERT_EQ(Received.size(), 2u);
		for (const FakeContent::FFakeRequest& Sent : Received)
		{
			EXPECT_TRUE(Sent.Body == Bytes);
			EXPECT_EQ(Sent.GetHeader("Content-Length"), std::to_string(Bytes.size()));
			// The length is known up front, so the body must go out with Content-Length and not in
			// chunks.
			EXPECT_FALSE(Sent.FindHeader("Transfer-Encoding"));
			EXPECT_FALSE(Sent.FindHeader("Expect"));
		}
	}

	TEST_F(FHttpStreamedBodyTest, AStreamStartsOverWhenARedirectKeepsTheBody)
	{
		Server.Route("POST", "/moved", [](const FakeContent::FFakeRequest&, FakeContent::FFakeResponse& Response)
		{
			// Status 307 makes the client repeat the same method and body at the new address. The
			// stream has already been read for the first address, so it must be rewound or the
			// echo would come back short.
			Response.SetText("", "text/plain", 307);
			Response.AddHeader("Location", "/echo");
		});
		const std::string Bytes = MakePattern(300 * 1024);
		TArray<uint8> Source;
		Source.Append(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("POST"), "/moved");
		ASSERT_TRUE(Request->SetContentFromStream(MakeShared<FMemoryReader, ESPMode::ThreadSafe>(Source)));
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		ASSERT_TRUE(Record.Response.IsValid());
		EXPECT_EQ(Record.Response->GetResponseCode(), 200);
		EXPECT_TRUE(ToBytes(Record.Response->GetContent()) == Bytes);
	}

	TEST_F(FHttpStreamedBodyTest, AFileThatShrinksWhileSentEndsTheRequestWithoutAResponse)
	{
		const std::filesystem::path File = TempDir.GetPath() / "shrinking.bin";
		const FString Path = WriteFile(File, MakePattern(16 * 1024 * 1024));
		FRecordedRequest Record;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("POST"), "/echo");
		ASSERT_TRUE(Request->SetContentAsStreamedFile(Path));
		// The file was opened at 16 MiB and is cut to 1 MiB before the run. Reading fails past the
		// first MiB, and the promised length can no longer be met.
		std::filesystem::resize_file(File, 1024 * 1024);
		ASSERT_TRUE(RunToCompletion(*Request, Record));

		EXPECT_FALSE(Record.bConnected);
		EXPECT_FALSE(Record.Response.IsValid());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		// The read error is neither a connection problem, a cancellation nor a time-out, so it
		// falls under Other.
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Other);
		EXPECT_TRUE(Server.GetRequests("/echo").empty()) << "the server never got a whole request";
	}

	/** Keeps what is written to it, and fails once it holds FailAfter bytes. */
	class FRecordingWriter : public FArchive
	{
	public:
		// A negative FailAfter, the default, means no limit.
		explicit FRecordingWriter(int64 InFailAfter = -1) : FailAfter(InFailAfter) { SetIsSaving(true); }

		virtual void Serialize(void* Data, int64 Num) override
		{
			// Checked before anything is stored, so a write that would cross the limit is dropped
			// whole. With a limit of 1024 and 1000 bytes held, 24 more still fit, while 100 more
			// set the error and leave 1000.
			if (FailAfter >= 0 && static_cast<int64>(Bytes.size()) + Num > FailAfter)
			{
				SetError();
				return;
			}
			Bytes.append(static_cast<const char*>(Data), static_cast<size_t>(Num));
			++Writes;
		}

		std::string Bytes;
		int32 Writes = 0;

	private:
		int64 FailAfter;
	};

	TEST_F(FHttpStreamedBodyTest, AResponseStreamReceivesTheBodyAsItArrives)
	{
		constexpr size_t Size = 3 * 1024 * 1024 + 5;
		const TSharedRef<FRecordingWriter> Stream = MakeShared<FRecordingWriter>();
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request =
			MakeRequest(TEXT("GET"), "/bytes?n=" + std::to_string(Size));
		ASSERT_TRUE(Request->SetResponseBodyReceiveStream(Stream));
		FRecordedRequest Record;
		ASSERT_TRUE(RunToCompletion(*Request, Record));
		ASSERT_TRUE(Record.Response.IsValid());
		EXPECT_EQ(Record.Response->GetResponseCode(), 200);
		EXPECT_EQ(Record.Response->GetContent().Num(), 0) << "nothing held in memory";
		ASSERT_EQ(Stream->Bytes.size(), Size);
		for (size_t Index = 0; Index < Size; ++Index)
		{
			ASSERT_EQ(Stream->Bytes[Index], static_cast<char>(Index * 31 + 7)) << "byte " << Index;
		}
		// A single write would mean that the body had been gathered in memory first.
		EXPECT_GT(Stream->Writes, 1) << "written in pieces, as they came";
		EXPECT_EQ(Record.LastReceived, Size) << "progress reaches the body's size";

		// A stream that cannot take more ends the request without a response.
		const TSharedRef<FRecordingWriter> Full = MakeShared<FRecordingWriter>(1024);
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Failing =
			MakeRequest(TEXT("GET"), "/bytes?n=" + std::to_string(Size));
		ASSERT_TRUE(Failing->SetResponseBodyReceiveStream(Full));
		FRecordedRequest Refused;
		ASSERT_TRUE(RunToCompletion(*Failing, Refused));
		EXPECT_FALSE(Refused.bConnected);
		EXPECT_FALSE(Refused.Response.IsValid());
		EXPECT_LE(Full->Bytes.size(), 1024u);
	}

	TEST_F(FHttpStreamedBodyTest, TheBodyCannotChangeWhileTheRequestRuns)
	{
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("POST"), "/echo");
		// A file that cannot be opened is reported here and not at the start; the request stays
		// usable for the calls below.
		EXPECT_FALSE(Request->SetContentAsStreamedFile(ToFString((TempDir.GetPath() / "missing.bin").string())));
		const FString Path = WriteFile(TempDir.GetPath() / "body.bin", "streamed");
		ASSERT_TRUE(Request->SetContentAsStreamedFile(Path));
		Request->SetContentAsString(TEXT("in memory"));
		// "in memory" has 9 bytes and "streamed" has 8, so the length tells which content is set.
		EXPECT_EQ(Request->GetContentLength(), 9u) << "the last content set wins";
		ASSERT_TRUE(Request->SetContentAsStreamedFile(Path));

		// The delayed answer keeps the request running while the setters below are tried.
		Server.SetFault("/echo", FakeContent::FFakeFault::Delayed(std::chrono::milliseconds(200)));
		FRecordedRequest Record;
		Record.Bind(*Request);
		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_FALSE(Request->SetContentAsStreamedFile(Path));
		const TArray<uint8> Other;
		EXPECT_FALSE(Request->SetContentFromStream(MakeShared<FMemoryReader, ESPMode::ThreadSafe>(Other)));
		EXPECT_FALSE(Request->SetResponseBodyReceiveStream(MakeShared<FRecordingWriter>()));
		ASSERT_TRUE(PumpGameThreadUntil([&]() { return Record.IsComplete(); }));
		ASSERT_TRUE(Record.Response.IsValid());
		// The refused calls left the first stream in place, so its text comes back.
		EXPECT_EQ(ToStd(Record.Response->GetContentAsString()), "streamed");
	}
}

namespace
{
	/** A body that takes its time, as a slow network share would: reads are handed out 64 KiB per PauseEach. */
	class FSlowReader : public FMemoryReader
	{
	public:
		FSlowReader(const TArray<uint8>& Bytes, std::chrono::milliseconds InPauseEach)
			: FMemoryReader(Bytes), PauseEach(InPauseEach)
		{
		}

		virtual void Serialize(void* Data, int64 Num) override
		{
			constexpr int64 Block = 64 * 1024;
			// Rounds up to whole blocks: 1 byte or 64 KiB costs one pause, 64 KiB and one byte
			// costs two. The pause comes before the data is handed out, so the sender really has
			// nothing to send meanwhile.
			std::this_thread::sleep_for(PauseEach * ((Num + Block - 1) / Block));
			FMemoryReader::Serialize(Data, Num);
		}

	private:
		std::chrono::milliseconds PauseEach;
	};

	TEST_F(FHttpTest, AnActivityLimitEndsASilentRequestButNotOneStillMovingData)
	{
		Server.SetFault("/hello", FakeContent::FFakeFault::NoAnswer());
		FRecordedRequest Silent;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		// Zero switches the total limit off. Leaving it unset would apply the module's default,
		// and the test could not tell which limit ended the request.
		Request->SetTimeout(0.0f);
		Request->SetActivityTimeout(0.5f);
		ASSERT_TRUE(RunToCompletion(*Request, Silent));
		EXPECT_FALSE(Silent.bConnected);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::TimedOut);

		// 1.3 s of sending in reads of at most 0.2 s: never idle for a whole second (even on a busy machine), and over a one-second total.
		static TArray<uint8> Body;
		// 4 MiB are 64 blocks of 64 KiB, and at 20 ms each they take 1.28 s to read.
		Body.Init(7, 64 * 64 * 1024);
		// The same upload runs twice under a limit of one second, first on idle time and then on
		// total time. Only the second may stop it.
		for (const bool bActivityLimit : {true, false})
		{
			FRecordedRequest Moving;
			TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Upload = MakeRequest(TEXT("POST"), "/echo");
			Upload->SetHeader(TEXT("Content-Type"), TEXT("application/octet-stream"));
			ASSERT_TRUE(Upload->SetContentFromStream(
				MakeShared<FSlowReader, ESPMode::ThreadSafe>(Body, std::chrono::milliseconds(20))));
			Upload->SetTimeout(bActivityLimit ? 0.0f : 1.0f);
			Upload->SetActivityTimeout(bActivityLimit ? 1.0f : 0.0f);
			ASSERT_TRUE(RunToCompletion(*Upload, Moving));
			EXPECT_EQ(Moving.bConnected, bActivityLimit)
				<< (bActivityLimit ? "the activity limit lets it finish" : "a total limit cuts it off");
			if (bActivityLimit)
			{
				ASSERT_TRUE(Moving.Response.IsValid());
				EXPECT_EQ(Moving.Response->GetContent().Num(), Body.Num());
			}
		}
	}

	TEST_F(FHttpTest, TheActivityLimitRunsOnTheEngineClock)
	{
		FScopedManualClock Clock;
		Server.SetFault("/hello", FakeContent::FFakeFault::NoAnswer());
		FRecordedRequest Silent;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(TEXT("GET"), "/hello");
		Request->SetTimeout(0.0f);
		Request->SetActivityTimeout(60.0f);
		Silent.Bind(*Request);
		ASSERT_TRUE(Request->ProcessRequest());
		// The clock may move only once the request has gone out. Otherwise the sending could count
		// as activity after the jump, and with nobody moving the clock again the 60 seconds would
		// never pass.
		ASSERT_TRUE(Server.WaitForRequests("/hello", 1, std::chrono::seconds(30)));
		// A minute passes on the engine's clock at once: the silent request ends without a minute's wait.
		FStandInClock::Advance(61.0);
		ASSERT_TRUE(PumpGameThreadUntil([&Silent]() { return Silent.IsComplete(); }));
		EXPECT_FALSE(Silent.bConnected);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::TimedOut);
	}
}
