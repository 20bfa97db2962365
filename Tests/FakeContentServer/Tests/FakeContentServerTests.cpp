/*
 * Checks the fake server itself: its address, routing, scripted faults, request log, multipart
 * parsing and shared state. Each test gets a running server with one route, "/probe", that answers
 * {"ok":true}; faults are laid over that route and taken off again to see the normal answer
 * return. The body tests post to paths without a route, because the log keeps a request whatever
 * its answer, and then compare the logged request with what was sent.
 */
#include "FakeServerTestClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

namespace FakeContent
{
	namespace
	{
		class FFakeContentServerTest : public testing::Test
		{
		protected:
			void SetUp() override
			{
				ASSERT_TRUE(Server.Start());
				// Registered after Start, so the server must accept new routes while it is already
				// listening.
				Server.Route("GET", "/probe",
					[](const FFakeRequest&, FFakeResponse& Response) { Response.SetJson({{"ok", true}}); });
			}

			httplib::Result GetProbe()
			{
				httplib::Client Client = MakeClient(Server);
				return Client.Get("/probe");
			}

			FFakeContentServer Server;
		};

		TEST_F(FFakeContentServerTest, ListensOnAnEphemeralLoopbackPort)
		{
			EXPECT_TRUE(Server.IsRunning());
			EXPECT_GT(Server.GetPort(), 0);
			EXPECT_EQ(Server.GetBaseUrl(), "http://127.0.0.1:" + std::to_string(Server.GetPort()));
			EXPECT_TRUE(std::filesystem::is_directory(Server.GetFilesDir()));
		}

		TEST_F(FFakeContentServerTest, UnknownPathsAnswer404AndAreLogged)
		{
			httplib::Client Client = MakeClient(Server);
			const httplib::Result Result = Client.Get("/nowhere");
			ASSERT_TRUE(Result);
			EXPECT_EQ(Result->status, 404);
			EXPECT_EQ(Server.GetRequests("/nowhere").size(), 1u);
		}

		TEST_F(FFakeContentServerTest, FaultsReplaceTheAnswer)
		{
			struct FCase
			{
				const char* Name;
				FFakeFault Fault;
				int Status;
				// Whether the reply's body is expected to parse as JSON.
				bool bJsonBody;
			};
			// A malformed body keeps status 200 because the endpoint still runs and only its body
			// is replaced. A delay changes neither the status nor the body.
			const FCase Cases[] = {
				{"unauthorized", FFakeFault::Unauthorized(), 401, true},
				{"scripted status", FFakeFault::Reply(500, "boom", "text/plain"), 500, false},
				{"malformed body", FFakeFault::MalformedBody(), 200, false},
				{"delay", FFakeFault::Delayed(std::chrono::milliseconds(50)), 200, true},
			};
			for (const FCase& Case : Cases)
			{
				// These faults have no limit on their uses, so each one stays until the next takes
				// its place, and the last must be cleared after the loop.
				Server.SetFault("/probe", Case.Fault);
				const httplib::Result Result = GetProbe();
				ASSERT_TRUE(Result) << Case.Name;
				EXPECT_EQ(Result->status, Case.Status) << Case.Name;
				EXPECT_EQ(!ParseJson(Result->body).is_discarded(), Case.bJsonBody) << Case.Name;
			}
			Server.ClearFaults();
			EXPECT_EQ(GetProbe()->status, 200);
		}

		TEST_F(FFakeContentServerTest, ALimitedFaultIsSpentAfterItsUses)
		{
			// Two uses: the first two requests get 503, and the third reaches the endpoint and
			// gets 200.
			Server.SetFault("/probe", FFakeFault::Reply(503).WithHeader("Retry-After", "1").Times(2));

			const httplib::Result First = GetProbe();
			ASSERT_TRUE(First);
			EXPECT_EQ(First->status, 503);
			EXPECT_EQ(First->get_header_value("Retry-After"), "1");
			EXPECT_EQ(GetProbe()->status, 503);
			EXPECT_EQ(GetProbe()->status, 200);
		}

		TEST_F(FFakeContentServerTest, NoAnswerHoldsTheRequestUntilTheServerStops)
		{
			Server.SetFault("/probe", FFakeFault::NoAnswer());
			httplib::Client Client = MakeClient(Server);
			// The server never answers this request, so the client's own timeout has to end the
			// wait. The Read error expected below shows that the connection was made and only the
			// answer was missing.
			Client.set_read_timeout(std::chrono::milliseconds(300));

			const httplib::Result Result = Client.Get("/probe");

			EXPECT_FALSE(Result);
			EXPECT_EQ(Result.error(), httplib::Error::Read);
			// A held request does not keep Stop from returning.
			std::future<void> Stopped = std::async(std::launch::async, [this]() { Server.Stop(); });
			// The 30 seconds are an upper bound; the wait ends as soon as Stop returns. The
			// server's destructor calls Stop again, so a second call must do no harm.
			EXPECT_EQ(Stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
		}

		TEST_F(FFakeContentServerTest, ClosedPortRefusesConnections)
		{
			const std::string Url = Server.GetClosedPortUrl();
			// Built from the URL and not with MakeClient, since it must reach the closed port and
			// not the running server. A refused connection gives the error Connection, unlike the
			// Read error of a request that is never answered.
			httplib::Client Client(Url);
			const httplib::Result Result = Client.Get("/probe");
			EXPECT_FALSE(Result);
			EXPECT_EQ(Result.error(), httplib::Error::Connection);
		}

		TEST_F(FFakeContentServerTest, RequestLogKeepsQueryHeadersAndRawBody)
		{
			httplib::Client Client = MakeClient(Server);
			// The repeated chunk_id and the encoded file name show what the log keeps: Target
			// stays as sent, while Query holds all three parameters in order with
			// "Maps%2Fa%20b.uasset" decoded to "Maps/a b.uasset".
			Client.Post("/upload?chunk_id=12&filename=Maps%2Fa%20b.uasset&chunk_id=dup",
				httplib::Headers{{"X-Requested-With", "XMLHttpRequest"}}, "a=1", "application/x-www-form-urlencoded");

			const std::vector<FFakeRequest> Requests = Server.GetRequests("/upload");
			ASSERT_EQ(Requests.size(), 1u);
			const FFakeRequest& Request = Requests[0];
			EXPECT_EQ(Request.Method, "POST");
			EXPECT_EQ(Request.Target, "/upload?chunk_id=12&filename=Maps%2Fa%20b.uasset&chunk_id=dup");
			EXPECT_EQ(Request.Query,
				(FHeaderList{{"chunk_id", "12"}, {"filename", "Maps/a b.uasset"}, {"chunk_id", "dup"}}));
			EXPECT_EQ(Request.FindQuery("filename"), std::optional<std::string>("Maps/a b.uasset"));
			// Asked for in lower case on purpose, as header names are compared without case.
			EXPECT_EQ(Request.GetHeader("x-requested-with"), "XMLHttpRequest");
			EXPECT_EQ(Request.GetHeader("content-type"), "application/x-www-form-urlencoded");
			EXPECT_EQ(Request.Body, "a=1");
			EXPECT_EQ(Request.ParseFormBody(), (FHeaderList{{"a", "1"}}));
		}

		TEST_F(FFakeContentServerTest, MultipartBodiesKeepTheirBytesAndParts)
		{
			const std::string Boundary = "0123456789ABCDEF0123456789ABCDEF";
			// The length is given because the text starts with a zero byte, which would otherwise
			// end it at once. The line break and "--" inside look like the start of a delimiter,
			// but no boundary follows, so the parser must keep them as content.
			const std::string FileBytes("\x00\x01\r\n--\xFF", 7);
			const std::string Body = "--" + Boundary
				+ "\r\nContent-Disposition: form-data; name=\"chunk_id\"\r\n\r\n12\r\n" + "--" + Boundary
				+ "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.uasset\"\r\n"
				+ "Content-Type: application/octet-stream\r\n\r\n" + FileBytes + "\r\n--" + Boundary + "--\r\n";
			httplib::Client Client = MakeClient(Server);
			Client.Post("/multipart", Body, ("multipart/form-data; boundary=" + Boundary).c_str());
			// Has an opening delimiter but no closing one, so it must be logged as not well
			// formed.
			Client.Post("/multipart", "--" + Boundary + "\r\nno end",
				("multipart/form-data; boundary=" + Boundary).c_str());

			const std::vector<FFakeRequest> Requests = Server.GetRequests("/multipart");
			ASSERT_EQ(Requests.size(), 2u);
			const FFakeRequest& Request = Requests[0];
			EXPECT_EQ(Request.Body, Body);
			EXPECT_EQ(Request.GetHeader("Content-Type"), "multipart/form-data; boundary=" + Boundary);
			EXPECT_TRUE(Request.bPartsWellFormed);
			ASSERT_EQ(Request.Parts.size(), 2u);
			EXPECT_EQ(Request.Parts[0].Name, "chunk_id");
			EXPECT_EQ(Request.Parts[0].Content, "12");
			EXPECT_FALSE(Request.Parts[0].bHasFileName);
			const FMultipartPart* File = Request.FindPart("file");
			ASSERT_NE(File, nullptr);
			EXPECT_EQ(File->FileName, "a.uasset");
			EXPECT_EQ(File->ContentType, "application/octet-stream");
			EXPECT_EQ(File->Content, FileBytes);
			EXPECT_FALSE(Requests[1].bPartsWellFormed);
		}

		TEST_F(FFakeContentServerTest, LargeMultipartBodiesAreStreamedToFiles)
		{
			// Lowered to 64 KiB so that the 300 KiB file below is streamed; with the default limit
			// it would be kept in memory.
			Server.SetLargeBodyLimit(64 * 1024);
			const std::string Boundary = "FEDCBA9876543210FEDCBA9876543210";
			std::string FileBytes(300 * 1024, '\0');
			for (size_t Index = 0; Index < FileBytes.size(); ++Index)
			{
				// Index * 13 repeats every 256 bytes, and Index / 4096 adds one more for each 4
				// KiB block. Byte 0 is 0 and byte 4096 is 1, so a block that is lost, repeated or
				// out of place changes the content.
				FileBytes[Index] = static_cast<char>(Index * 13 + Index / 4096);
			}
			const std::string Body = "--" + Boundary
				+ "\r\nContent-Disposition: form-data; name=\"chunk_id\"\r\n\r\n12\r\n" + "--" + Boundary
				+ "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.pak\"\r\n"
				+ "Content-Type: application/octet-stream\r\n\r\n" + FileBytes + "\r\n--" + Boundary + "--\r\n";
			httplib::Client Client = MakeClient(Server);
			Client.Post("/multipart", Body, ("multipart/form-data; boundary=" + Boundary).c_str());
			// Cuts off the final "--", the line break and the last four characters of the
			// boundary, so the closing delimiter is incomplete.
			Client.Post("/multipart", Body.substr(0, Body.size() - 8),
				("multipart/form-data; boundary=" + Boundary).c_str());

			const std::vector<FFakeRequest> Requests = Server.GetRequests("/multipart");
			ASSERT_EQ(Requests.size(), 2u);
			const FFakeRequest& Request = Requests[0];
			EXPECT_TRUE(Request.Body.empty()) << "the raw bytes are not kept";
			EXPECT_EQ(Request.BodySize, Body.size());
			EXPECT_EQ(Request.GetHeader("Content-Type"), "multipart/form-data; boundary=" + Boundary);
			EXPECT_TRUE(Request.bPartsWellFormed);
			ASSERT_EQ(Request.Parts.size(), 2u);
			EXPECT_EQ(Request.Parts[0].Content, "12");
			EXPECT_TRUE(Request.Parts[0].ContentFile.empty()) << "text parts stay in memory";
			const FMultipartPart* File = Request.FindPart("file");
			ASSERT_NE(File, nullptr);
			EXPECT_EQ(File->FileName, "big.pak");
			EXPECT_TRUE(File->bHasFileName);
			EXPECT_TRUE(File->Content.empty());
			EXPECT_EQ(File->ContentFile.parent_path(), Server.GetFilesDir());
			std::ifstream Stored(File->ContentFile, std::ios::binary);
			// Compared inside EXPECT_TRUE so that a failure does not print 300 KiB of binary data.
			EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(Stored), {}) == FileBytes);
			EXPECT_FALSE(Requests[1].bPartsWellFormed) << "a body without its closing delimiter";
		}

		TEST_F(FFakeContentServerTest, WaitForRequestsIsBounded)
		{
			EXPECT_FALSE(Server.WaitForRequests("/probe", 1, std::chrono::milliseconds(10)));
			GetProbe();
			// Requests that arrived before the call count too, so this does not need a new one.
			EXPECT_TRUE(Server.WaitForRequests("/probe", 1, std::chrono::milliseconds(10)));
		}

		// GetState creates it with its default constructor. The count is atomic because the
		// handler runs on the server's threads while the test reads it.
		struct FCounterState
		{
			std::atomic<int> Count{0};
		};

		TEST_F(FFakeContentServerTest, EndpointGroupsShareStateThroughTheServer)
		{
			Server.Route("POST", "/count", [this](const FFakeRequest&, FFakeResponse& Response)
			{ Response.SetJson({{"count", ++Server.GetState<FCounterState>().Count}}); });
			httplib::Client Client = MakeClient(Server);
			Client.Post("/count", "", "text/plain");
			const httplib::Result Second = Client.Post("/count", "", "text/plain");
			ASSERT_TRUE(Second);
			// The first request creates the state and counts to 1; the second finds the same
			// object and gets 2. A state made anew for each request would give 1 again.
			EXPECT_EQ(ParseJson(Second->body)["count"], 2);
			EXPECT_EQ(Server.GetState<FCounterState>().Count, 2);
		}
	}
}
