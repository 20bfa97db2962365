/*
 * Runs one turn of a queue: refused files are passed over, the next file's request is sent, and
 * the call returns without waiting. The completion callback counts the file, advances the shared
 * index and calls Next, so the loop lives in the chain of callbacks. Each callback carries its own
 * copy of the job and checks the serial before it touches shared state, which keeps a late reply
 * from changing a newer job.
 */
#include "VandelFileQueue.h"

#include "VandelHttp.h"
#include "VandelTransferRequests.h"

namespace
{
	void RecordFailure(const FVandelQueueJob& Job, const FString& File)
	{
		if (Job.FailedCount)
		{
			++*Job.FailedCount;
		}
		Job.FailedList->Add(File);
	}
}

void Vandel::RunFileQueue(const FVandelQueueJob& Job, const FVandelFileQueue& Queue)
{
	if (Job.bCancelled)
	{
		return;
	}
	const TArray<FString>& Files = *Queue.Files;
	int32& Index = *Queue.Index;
	while (Index < Files.Num() && Queue.Refuses && Queue.Refuses(Files[Index]))
	{
		RecordFailure(Job, Files[Index]);
		++Index;
	}
	if (Index >= Files.Num())
	{
		Queue.OnEnd();
		return;
	}
	// Index refers to the job's live position, so the callbacks get this fixed copy.
	const int32 FileIndex = Index;
	const FHttpRequestPtr Request = Queue.MakeRequest(FileIndex);
	if (!Request.IsValid())
	{
		return;
	}
	const uint64 BodySize = Request->GetContentLength();
	Request->OnRequestProgress64().BindLambda(
		[Job, OnProgress = Queue.OnProgress, FileIndex, BodySize](FHttpRequestPtr, uint64 BytesSent, uint64)
	{
		if (Job.IsCurrent(Job.Serial))
		{
			OnProgress(FileIndex, BodySize > 0 ? static_cast<double>(BytesSent) / static_cast<double>(BodySize) : 0.0);
		}
	});
	Request->OnProcessRequestComplete().BindLambda([Job, Queue, FileIndex, File = Files[FileIndex]](FHttpRequestPtr,
													   FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!Job.IsCurrent(Job.Serial))
		{
			return;
		}
		const int32 Status = GetStatus(Response, bConnectedSuccessfully);
		if (Status == 401)
		{
			// Neither the index nor Next moves on after this, so the remaining files are not
			// tried.
			Job.EndFailed(AuthFailedText);
			return;
		}
		if (Queue.OnResult(FileIndex, Status, Response))
		{
			++*Queue.DoneCount;
		}
		else
		{
			RecordFailure(Job, File);
		}
		// The index has to move before Next, or the same file would be sent again.
		++*Queue.Index;
		Queue.Next();
	});
	Request->ProcessRequest();
}
