/*
 * Runs a local HTTP server for tests, with its own routing, fault injection and request log on top
 * of httplib. Catch-all handlers turn each httplib request into an FFakeRequest, and Dispatch logs
 * it, applies a fault set for its path and calls the matching route. Large multipart bodies bypass
 * httplib's reader and stream their file parts to disk; other bodies are held in memory.
 * RouteMutex guards routes and faults, LogMutex the request log, and StopMutex the flag that wakes
 * waiting handlers when Stop is called.
 */
#include "FakeContentServer.h"

#include "BackgroundFileWriter.h"
#include "FakeAccountStore.h"
#include "FakeEndpointGroups.h"
#include "FakeHttpText.h"
#include "MultipartReceiver.h"
#include "ReceiveStream.h"
#include "ScopedTempDir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FakeContent
{
	namespace
	{
		// httplib reads a multipart body into parts and drops the raw bytes; the request log needs the bytes as sent, so
		// the header is renamed before routing and restored in the record.
		const char* const HiddenContentTypeHeader = "X-Fake-Original-Content-Type";

		// Copies everything but the body, so it also serves requests whose body is still to be
		// streamed. The query is parsed from the raw target: "/a?x=1&y=2" gives the pairs x=1 and
		// y=2.
		FFakeRequest MakeRecord(const httplib::Request& In)
		{
			FFakeRequest Request;
			Request.Method = In.method;
			Request.Path = In.path;
			Request.Target = In.target;
			for (const auto& [Name, Value] : In.headers)
			{
				const bool bHidden = EqualsIgnoreCase(Name, HiddenContentTypeHeader);
				Request.Headers.emplace_back(bHidden ? "Content-Type" : Name, Value);
			}
			const size_t QueryStart = In.target.find('?');
			if (QueryStart != std::string::npos)
			{
				Request.Query = ParseUrlEncodedPairs(std::string_view(In.target).substr(QueryStart + 1));
			}
			return Request;
		}

		// In.body must be complete by now. The boundary can be found because MakeRecord has given
		// the hidden header its real name back.
		FFakeRequest MakeRecordWithBody(const httplib::Request& In)
		{
			FFakeRequest Request = MakeRecord(In);
			Request.Body = In.body;
			Request.BodySize = In.body.size();
			const std::string Boundary = FindMultipartBoundary(Request.GetHeader("Content-Type"));
			if (!Boundary.empty())
			{
				Request.bPartsWellFormed = ParseMultipartBody(Request.Body, Boundary, Request.Parts);
			}
			return Request;
		}

		uint64_t GetContentLength(const httplib::Request& In)
		{
			const std::string Value = In.get_header_value("Content-Length");
			// A missing header counts as 0, which keeps such a request below the large body limit.
			return Value.empty() ? 0 : std::strtoull(Value.c_str(), nullptr, 10);
		}

		void WriteResponse(const FFakeResponse& From, httplib::Response& To)
		{
			To.status = From.Status;
			for (const auto& [Name, Value] : From.Headers)
			{
				To.set_header(Name, Value);
			}
			To.set_content(From.Body, From.ContentType.c_str());
		}
	}

	FFakeContentServer::FFakeContentServer()
		: Http(std::make_unique<FFastReceiveServer>())
		, FilesDir(std::make_unique<TestSupport::FScopedTempDir>("FakeContentServer"))
	{
		// Runs before httplib picks a handler and reads the body, the last moment at which the
		// content type can still be hidden from it.
		Http->set_pre_routing_handler([this](const httplib::Request& Request, httplib::Response&)
		{
			httplib::Request& Mutable = const_cast<httplib::Request&>(Request);
			const auto Found = Mutable.headers.find("Content-Type");
			// A large body of known length keeps its type: its parts are then taken as they arrive.
			const bool bLarge = GetContentLength(Request) > LargeBodyLimit && !Request.has_header("Transfer-Encoding");
			if (Found != Mutable.headers.end() && StartsWithIgnoreCase(Found->second, "multipart/") && !bLarge)
			{
				// Copied first, because erasing the entry invalidates Found.
				const std::string Value = Found->second;
				Mutable.headers.erase(Found);
				Mutable.headers.emplace(HiddenContentTypeHeader, Value);
			}
			// Unhandled tells httplib to carry on with normal routing.
			return httplib::Server::HandlerResponse::Unhandled;
		});
		// Captured by value in both handlers below, because they outlive this constructor's
		// locals.
		const auto Answer = [this](FFakeRequest& Request, httplib::Response& Out)
		{
			FFakeResponse Response;
			Dispatch(Request, Response);
			WriteResponse(Response, Out);
		};
		const httplib::Server::Handler Handler = [Answer](const httplib::Request& In, httplib::Response& Out)
		{
			FFakeRequest Request = MakeRecordWithBody(In);
			Answer(Request, Out);
		};
		// Every request with a body comes here first; only a large multipart body is left streamed.
		const httplib::Server::HandlerWithContentReader ReadingHandler =
			[this, Answer](const httplib::Request& In, httplib::Response& Out, const httplib::ContentReader& Reader)
		{
			// Small multipart bodies take this branch too: with their Content-Type renamed,
			// httplib no longer recognises them as form data.
			if (!In.is_multipart_form_data())
			{
				// The bytes go into the request's own body, so that MakeRecordWithBody works the
				// same for both handlers.
				std::string& Body = const_cast<httplib::Request&>(In).body;
				const bool bWhole = Reader([&Body](const char* Data, size_t Length)
				{
					Body.append(Data, Length);
					return true;
				});
				// A body cut short (the client gave up) is no request.
				if (!bWhole)
				{
					Out.status = 400;
					return;
				}
				FFakeRequest Request = MakeRecordWithBody(In);
				Answer(Request, Out);
				return;
			}
			FFakeRequest Request = MakeRecord(In);
			// Request.Body stays empty on this path; handlers find the content in Parts, and the
			// size comes from the header.
			Request.BodySize = GetContentLength(In);
			Request.bPartsWellFormed = ReceiveStreamedParts(*FReceiveStream::GetCurrent(), Request);
			Answer(Request, Out);
		};
		// The patterns match any path, since the real choice is made in Dispatch. DELETE gets both
		// kinds of handler because it may come with or without a body.
		Http->Get(".*", Handler);
		Http->Delete(".*", Handler);
		Http->Post(".*", ReadingHandler);
		Http->Put(".*", ReadingHandler);
		Http->Delete(".*", ReadingHandler);
		Http->Patch(".*", ReadingHandler);
		RegisterAllEndpointGroups(*this);
	}

	FFakeContentServer::~FFakeContentServer()
	{
		// Must come first: the listening thread uses this object's members, and destroying a
		// joinable std::thread ends the program.
		Stop();
		if (ClosedPortSocket >= 0)
		{
			close(ClosedPortSocket);
		}
	}

	// Port 0 picks a free port. Returns true at once when already started, whatever port is asked
	// for. False means that binding failed or that the loop did not run within ten seconds; in the
	// second case the thread exists and Stop still has to join it.
	bool FFakeContentServer::Start(int InPort)
	{
		if (ListenThread.joinable())
		{
			return true;
		}
		{
			std::lock_guard<std::mutex> Lock(StopMutex);
			// Reset here, or after an earlier Stop every delayed or unanswered request would end
			// immediately.
			bStopping = false;
		}
		if (InPort == 0)
		{
			Port = Http->bind_to_any_port("127.0.0.1");
		}
		else
		{
			Port = Http->bind_to_port("127.0.0.1", InPort) ? InPort : -1;
		}
		if (Port <= 0)
		{
			Port = 0;
			return false;
		}
		// The socket is bound and listening already; connections made before the loop runs wait in the backlog.
		ListenThread = std::thread([this]() { Http->listen_after_bind(); });
		// Stop() can only end the loop once it runs.
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (!Http->is_running() && std::chrono::steady_clock::now() < Deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return Http->is_running();
	}

	// The flag and the signal come before Http->stop(), because handlers may be waiting in
	// Dispatch; without the wake-up, the join could wait for them forever. A second call finds no
	// thread to join.
	void FFakeContentServer::Stop()
	{
		{
			std::lock_guard<std::mutex> Lock(StopMutex);
			// Set under the mutex, so that a waiter cannot miss it between testing the flag and
			// going to sleep.
			bStopping = true;
		}
		StopSignal.notify_all();
		if (ListenThread.joinable())
		{
			Http->stop();
			ListenThread.join();
		}
	}

	bool FFakeContentServer::IsRunning() const
	{
		return ListenThread.joinable() && Http->is_running();
	}

	int FFakeContentServer::GetPort() const
	{
		return Port;
	}

	std::string FFakeContentServer::GetBaseUrl() const
	{
		return "http://127.0.0.1:" + std::to_string(Port);
	}

	// The socket is bound but never listens, so connections to its port are refused while the port
	// stays reserved. It is made on the first call and kept until the destructor, so later calls
	// return the same URL.
	std::string FFakeContentServer::GetClosedPortUrl()
	{
		if (ClosedPortSocket < 0)
		{
			ClosedPortSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			socklen_t Length = sizeof(Address);
			if (ClosedPortSocket >= 0
				&& bind(ClosedPortSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0
				&& getsockname(ClosedPortSocket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
			{
				ClosedPort = ntohs(Address.sin_port);
			}
		}
		return "http://127.0.0.1:" + std::to_string(ClosedPort);
	}

	const std::filesystem::path& FFakeContentServer::GetFilesDir() const
	{
		return FilesDir->GetPath();
	}

	void FFakeContentServer::SetLargeBodyLimit(uint64_t Bytes)
	{
		// The comparison is strict: with a limit of 1000, a multipart body of 1000 bytes is read
		// whole and one of 1001 is streamed.
		LargeBodyLimit = Bytes;
	}

	// Feeds the receiver from the connection's buffer until BodySize bytes are used up. Parts with
	// a file name go to files in FilesDir, the others into Part.Content. Returns true only for a
	// complete, well-formed body whose files were all written.
	bool FFakeContentServer::ReceiveStreamedParts(FReceiveStream& Stream, FFakeRequest& Request)
	{
		const std::string Boundary = FindMultipartBoundary(Request.GetHeader("Content-Type"));
		std::unique_ptr<FBackgroundFileWriter> File;
		// Finishes the file of the part before, if any; false when some of it could not be written.
		const auto CloseFile = [&File]()
		{
			const bool bWritten = !File || File->Finish();
			File.reset();
			return bWritten;
		};
		FMultipartReceiver Receiver(Boundary, Request.Parts,
			[this, &File, &CloseFile](FMultipartPart& Part)
		{
			// A new part starts, so the file of the one before has to be finished first; this also
			// leaves File empty for a part without a file name.
			if (!CloseFile())
			{
				return false;
			}
			if (Part.bHasFileName)
			{
				// The count runs on across requests, so a later upload does not overwrite the
				// files of an earlier one.
				Part.ContentFile = GetFilesDir() / ("streamed-part-" + std::to_string(++StreamedPartCount));
				File = std::make_unique<FBackgroundFileWriter>(Part.ContentFile);
			}
			return !File || File->IsOpen();
		}, [&File, &Stream](FMultipartPart& Part, std::string_view Content)
		{
			if (!File)
			{
				Part.Content.append(Content);
				return true;
			}
			// Written straight from the receive buffer while the next bytes arrive.
			return File->Write(Content, Stream.HoldBuffer());
		});
		// A body that breaks the format is still read to its end, so that the client hears the answer.
		bool bWellFormed = !Boundary.empty();
		for (uint64_t Remaining = Request.BodySize;;)
		{
			// Cut to Remaining, so that bytes after this body are never taken as part of it.
			const std::string_view Window = Stream.GetBuffered().substr(0, Remaining);
			size_t Taken = Window.size();
			if (bWellFormed)
			{
				const std::optional<size_t> Fed = Receiver.Feed(Window);
				bWellFormed = Fed.has_value();
				// Bytes not taken stay buffered and come back with the next window. With 100 bytes
				// remaining, a window of 60 and 58 taken, Remaining becomes 42 and the 2 left over
				// lead the next window. After a format error whole windows are dropped.
				Taken = Fed.value_or(Window.size());
			}
			Stream.Consume(Taken);
			if (Window.size() == Remaining)
			{
				// The whole rest of the body was here: what the parts could not take is a body cut short.
				Stream.Consume(Window.size() - Taken);
				// CloseFile stands first so that the last file is finished even when the body
				// turns out to be malformed.
				return CloseFile() && bWellFormed && Taken == Window.size() && Receiver.IsComplete();
			}
			Remaining -= Taken;
			if (!Stream.ReceiveMore())
			{
				// The connection gave no more data before the announced length was reached.
				return false;
			}
		}
	}

	void FFakeContentServer::Route(const std::string& Method, const std::string& Path, FFakeHandler Handler)
	{
		std::lock_guard<std::mutex> Lock(RouteMutex);
		// Registering the same method and path again replaces the handler, which lets a test
		// override a built-in endpoint.
		Routes[{Method, Path}] = std::move(Handler);
	}

	void FFakeContentServer::RoutePrefix(const std::string& Method, const std::string& Prefix, FFakeHandler Handler)
	{
		std::lock_guard<std::mutex> Lock(RouteMutex);
		PrefixRoutes[{Method, Prefix}] = std::move(Handler);
	}

	FFakeAccountStore& FFakeContentServer::Accounts()
	{
		return GetState<FFakeAccountStore>();
	}

	void FFakeContentServer::SetFault(const std::string& Path, FFakeFault Fault)
	{
		std::lock_guard<std::mutex> Lock(RouteMutex);
		// Keyed by path alone, so the fault hits every method; a second fault for the path
		// replaces the first.
		Faults[Path] = std::move(Fault);
	}

	void FFakeContentServer::ClearFault(const std::string& Path)
	{
		std::lock_guard<std::mutex> Lock(RouteMutex);
		Faults.erase(Path);
	}

	void FFakeContentServer::ClearFaults()
	{
		std::lock_guard<std::mutex> Lock(RouteMutex);
		Faults.clear();
	}

	std::vector<FFakeRequest> FFakeContentServer::GetRequests() const
	{
		std::lock_guard<std::mutex> Lock(LogMutex);
		return RequestLog;
	}

	std::vector<FFakeRequest> FFakeContentServer::GetRequests(const std::string& Path) const
	{
		std::vector<FFakeRequest> Matching;
		std::lock_guard<std::mutex> Lock(LogMutex);
		for (const FFakeRequest& Request : RequestLog)
		{
			if (Request.Path == Path)
			{
				Matching.push_back(Request);
			}
		}
		return Matching;
	}

	void FFakeContentServer::ClearRequests()
	{
		std::lock_guard<std::mutex> Lock(LogMutex);
		RequestLog.clear();
	}

	// Counts everything in the log, including requests from before the call: with Count 2 and one
	// already logged, it waits for one more. Requests are logged before they are handled, so true
	// means they arrived, not that they were answered.
	bool FFakeContentServer::WaitForRequests(const std::string& Path, size_t Count,
		std::chrono::milliseconds Timeout) const
	{
		std::unique_lock<std::mutex> Lock(LogMutex);
		return LogChanged.wait_for(Lock, Timeout, [&]()
		{
			size_t Seen = 0;
			for (const FFakeRequest& Request : RequestLog)
			{
				Seen += Request.Path == Path ? 1 : 0;
			}
			return Seen >= Count;
		});
	}

	void FFakeContentServer::Record(const FFakeRequest& Request)
	{
		{
			std::lock_guard<std::mutex> Lock(LogMutex);
			RequestLog.push_back(Request);
		}
		// Wakes every waiter, because each may be waiting for a different path or count.
		LogChanged.notify_all();
	}

	std::optional<FFakeFault> FFakeContentServer::TakeFault(const std::string& Path)
	{
		std::lock_guard<std::mutex> Lock(RouteMutex);
		const auto Found = Faults.find(Path);
		if (Found == Faults.end())
		{
			return std::nullopt;
		}
		// Copied before the count goes down, because the entry may be erased. With RemainingUses 2
		// the fault is handed out twice and then removed; a count of 0 or less is never lowered,
		// so the fault stays until cleared.
		FFakeFault Fault = Found->second;
		if (Found->second.RemainingUses > 0 && --Found->second.RemainingUses == 0)
		{
			Faults.erase(Found);
		}
		return Fault;
	}

	bool FFakeContentServer::WaitUnlessStopping(std::chrono::milliseconds Duration)
	{
		std::unique_lock<std::mutex> Lock(StopMutex);
		// True when the full time has passed, false when Stop cut the wait short.
		return !StopSignal.wait_for(Lock, Duration, [this]() { return bStopping; });
	}

	void FFakeContentServer::Dispatch(FFakeRequest& Request, FFakeResponse& Response)
	{
		// Logged before any fault applies, so that tests also see requests that get no normal
		// answer.
		Record(Request);
		const std::optional<FFakeFault> Fault = TakeFault(Request.Path);
		if (Fault && Fault->bNoAnswer)
		{
			// Holds the request until Stop; the 503 merely lets the handler finish then.
			std::unique_lock<std::mutex> Lock(StopMutex);
			StopSignal.wait(Lock, [this]() { return bStopping; });
			Response.Status = 503;
			return;
		}
		// A delay without a status falls through to the real handler afterwards; with one, the
		// canned reply follows the wait.
		if (Fault && Fault->Delay.count() > 0 && !WaitUnlessStopping(Fault->Delay))
		{
			Response.Status = 503;
			return;
		}
		if (Fault && Fault->Status)
		{
			// The route's handler does not run, so the request changes no server state.
			Response.SetText(Fault->Body, Fault->ContentType, *Fault->Status);
			Response.Headers = Fault->Headers;
			return;
		}

		// Copied under the lock but called after it is released, so a handler can be slow or
		// change routes and faults without blocking on RouteMutex.
		FFakeHandler Handler;
		{
			std::lock_guard<std::mutex> Lock(RouteMutex);
			const auto Found = Routes.find({Request.Method, Request.Path});
			if (Found != Routes.end())
			{
				Handler = Found->second;
			}
			// An exact route wins over all prefixes. Otherwise the longest prefix does: for
			// "/a/b/c", "/a/b/" beats "/a/" in whichever order they are visited.
			const std::string* LongestPrefix = nullptr;
			for (const auto& [Key, PrefixHandler] : PrefixRoutes)
			{
				if (Found == Routes.end() && Key.first == Request.Method && Request.Path.starts_with(Key.second)
					&& (!LongestPrefix || Key.second.size() > LongestPrefix->size()))
				{
					LongestPrefix = &Key.second;
					Handler = PrefixHandler;
				}
			}
		}
		if (Handler)
		{
			Handler(Request, Response);
		}
		else
		{
			Response.SetJson({{"error", "not found"}}, 404);
		}
		if (Fault)
		{
			for (const auto& [Name, Value] : Fault->Headers)
			{
				Response.AddHeader(Name, Value);
			}
			if (Fault->bMalformedBody)
			{
				// Only the body is replaced; the handler's status and content type remain, so the
				// client gets broken content under an otherwise normal answer.
				Response.Body = "<html><body>Internal error {\"";
			}
		}
	}
}
