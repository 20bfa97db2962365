// A real HTTP server on 127.0.0.1 that stands in for the content server in tests.
#pragma once

#include "FakeHttpTypes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

namespace httplib
{
	class Server;
}

namespace TestSupport
{
	class FScopedTempDir;
}

namespace FakeContent
{
	class FFakeAccountStore;
	class FReceiveStream;

	using FFakeHandler = std::function<void(const FFakeRequest&, FFakeResponse&)>;

	/**
	 * Serves the content-server interface on its own threads, so a test's game thread may block (a curl sub-process
	 * logging in) while the server answers. Every endpoint group registers its routes when the server is built; tests
	 * seed the stores, script faults per path and read the request log.
	 */
	class FFakeContentServer
	{
	public:
		FFakeContentServer();
		~FFakeContentServer();

		FFakeContentServer(const FFakeContentServer&) = delete;
		FFakeContentServer& operator=(const FFakeContentServer&) = delete;

		/** Listens on 127.0.0.1 at Port (0: an ephemeral port). False when the port cannot be bound. */
		bool Start(int Port = 0);
		/** Wakes requests held by a fault and stops listening. Called by the destructor. */
		void Stop();

		bool IsRunning() const;
		int GetPort() const;
		/** "http://127.0.0.1:<port>" without a trailing slash. */
		std::string GetBaseUrl() const;
		/**
		 * The address of a loopback port where connections are refused: the port stays bound (without listening) as
		 * long as the server lives, so nothing else can take it meanwhile.
		 */
		std::string GetClosedPortUrl();

		/** A temporary folder that lives as long as the server; endpoint groups keep their files under it. */
		const std::filesystem::path& GetFilesDir() const;

		/**
		 * A multipart/form-data body longer than Bytes (64 MiB by default) is streamed: its file parts are written to
		 * files under GetFilesDir() as they arrive and its raw bytes are not kept, so that a large upload is never
		 * held in memory. Smaller bodies are kept whole, as sent.
		 */
		void SetLargeBodyLimit(uint64_t Bytes);

		/** Adds or replaces the endpoint for Method ("GET", "POST", ...) and the exact decoded Path. */
		void Route(const std::string& Method, const std::string& Path, FFakeHandler Handler);
		/**
		 * Adds or replaces the endpoint for Method and every decoded path that starts with Prefix, for paths that no
		 * exact route takes; the longest matching prefix wins.
		 */
		void RoutePrefix(const std::string& Method, const std::string& Prefix, FFakeHandler Handler);

		/** The shared state of one endpoint group, created on first use and kept as long as the server. */
		template <typename TState>
		TState& GetState()
		{
			std::lock_guard<std::mutex> Lock(StateMutex);
			std::shared_ptr<void>& Slot = States[std::type_index(typeid(TState))];
			if (!Slot)
			{
				Slot = std::make_shared<TState>();
			}
			return *static_cast<TState*>(Slot.get());
		}

		FFakeAccountStore& Accounts();

		/** Applies Fault to the requests for Path (any method) until its uses are spent or it is cleared. */
		void SetFault(const std::string& Path, FFakeFault Fault);
		void ClearFault(const std::string& Path);
		void ClearFaults();

		/** Every request received so far, in arrival order. */
		std::vector<FFakeRequest> GetRequests() const;
		/** The requests for one path. */
		std::vector<FFakeRequest> GetRequests(const std::string& Path) const;
		void ClearRequests();
		/** Waits (at most Timeout) until Count requests for Path have arrived; returns whether they did. */
		bool WaitForRequests(const std::string& Path, size_t Count, std::chrono::milliseconds Timeout) const;

	private:
		void Dispatch(FFakeRequest& Request, FFakeResponse& Response);
		std::optional<FFakeFault> TakeFault(const std::string& Path);
		/** Sleeps for Duration or until the server stops; false when it stopped. */
		bool WaitUnlessStopping(std::chrono::milliseconds Duration);
		void Record(const FFakeRequest& Request);
		/**
		 * Reads a large multipart body (of Request.BodySize bytes) from Stream into Request's parts, its file parts
		 * written to files as they arrive; false when it does not follow the format or ends early.
		 */
		bool ReceiveStreamedParts(FReceiveStream& Stream, FFakeRequest& Request);

		std::unique_ptr<httplib::Server> Http;
		std::thread ListenThread;
		int Port = 0;
		std::unique_ptr<TestSupport::FScopedTempDir> FilesDir;
		int ClosedPortSocket = -1;
		int ClosedPort = 0;
		std::atomic<uint64_t> LargeBodyLimit{64ull * 1024 * 1024};
		/** Names the files of streamed parts. */
		std::atomic<uint64_t> StreamedPartCount{0};

		mutable std::mutex RouteMutex;
		std::map<std::pair<std::string, std::string>, FFakeHandler> Routes;
		std::map<std::pair<std::string, std::string>, FFakeHandler> PrefixRoutes;
		std::map<std::string, FFakeFault> Faults;

		mutable std::mutex LogMutex;
		mutable std::condition_variable LogChanged;
		std::vector<FFakeRequest> RequestLog;

		std::mutex StopMutex;
		std::condition_variable StopSignal;
		bool bStopping = false;

		std::mutex StateMutex;
		std::map<std::type_index, std::shared_ptr<void>> States;
	};
}
