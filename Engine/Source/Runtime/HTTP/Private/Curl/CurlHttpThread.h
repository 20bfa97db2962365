#pragma once

#include "CoreMinimal.h"
#include "Curl/CurlTransfer.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/**
 * The worker thread that runs every request with libcurl's multi interface. Requests are handed over and cancelled
 * through a command queue; progress and completions go back through the request, which posts them to the game thread.
 */
class FCurlHttpThread
{
public:
	FCurlHttpThread();
	/** Stops the worker; requests still running are dropped without completing. */
	~FCurlHttpThread();

	void AddTransfer(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer);
	void CancelTransfer(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer);

private:
	enum class ECommand
	{
		Add,
		Cancel,
	};

	void Run();
	void RunCommands();
	void StartTransfer(const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer);
	void FinishTransfer(FCurlTransfer& Transfer, CURLcode Result);
	void RemoveTransfer(FCurlTransfer& Transfer);
	void PushCommand(ECommand Command, const TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>& Transfer);

	CURLM* MultiHandle = nullptr;
	std::thread Thread;
	std::mutex CommandMutex;
	std::vector<std::pair<ECommand, TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>>> Commands;
	std::atomic<bool> bStopping = false;
	/** Worker thread only. */
	std::vector<TSharedRef<FCurlTransfer, ESPMode::ThreadSafe>> Running;
	std::string UserAgent;
};
