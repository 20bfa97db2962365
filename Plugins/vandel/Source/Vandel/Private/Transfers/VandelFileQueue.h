// The loop every per-file transfer runs (asset upload, server delete, asset download, backup upload and download): one
// request per queued file, in order, the next sent once the reply of the one before has been counted.
#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

/** The job a file queue runs in, as it stands when a turn starts. */
struct FVandelQueueJob
{
	/** The jobs were cancelled: a turn sends nothing and ends nothing. */
	bool bCancelled = false;
	/** The job's serial when the request is sent: its progress and reply act only while IsCurrent(Serial) holds. */
	int32 Serial = 0;
	bool (*IsCurrent)(int32 Serial) = nullptr;
	/** Ends the job as failed with the text the user sees (a 401 reply ends it as an authentication failure). */
	void (*EndFailed)(const FString& Message) = nullptr;
	/** The job's failure count, where it keeps one (null otherwise), and its list of failed files. */
	int32* FailedCount = nullptr;
	TArray<FString>* FailedList = nullptr;
};

/**
 * One queue of a job: its files, where it stands, and what its loop does for one file. Every member points at the
 * job's state or at a function of the loop, so that each loop keeps its queue as one constant.
 */
struct FVandelFileQueue
{
	/** The queued files, by the name a failure is listed under. */
	const TArray<FString>* Files = nullptr;
	int32* Index = nullptr;
	/** Counts the files whose reply left them done. */
	int32* DoneCount = nullptr;
	/** The loop's own next turn. */
	void (*Next)() = nullptr;
	/** What follows the last file. */
	void (*OnEnd)() = nullptr;
	/** Optional: whether a file is refused without a request (it logs why); a refused file is listed as failed. */
	bool (*Refuses)(const FString& File) = nullptr;
	/** The request of the file at Index; null when it cannot be made, after it has ended the job. */
	FHttpRequestPtr (*MakeRequest)(int32 Index) = nullptr;
	/** Progress of the request of the file at Index; Share is the part of its body sent so far (0 when it has none). */
	void (*OnProgress)(int32 Index, double Share) = nullptr;
	/** Whether the reply (any status but 401) leaves the file at Index done; logs a failure, writes what it received. */
	bool (*OnResult)(int32 Index, int32 Status, const FHttpResponsePtr& Response) = nullptr;
};

namespace Vandel
{
	/**
	 * One turn of a per-file request loop: nothing once the jobs were cancelled; the refused files are listed as failed;
	 * at the end of the queue OnEnd runs; otherwise the file's request is sent. Its reply, while the job is current,
	 * ends the job on 401, or counts the file done or failed and moves to the next turn.
	 */
	void RunFileQueue(const FVandelQueueJob& Job, const FVandelFileQueue& Queue);
}
