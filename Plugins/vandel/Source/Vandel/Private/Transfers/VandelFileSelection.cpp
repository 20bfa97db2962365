// The file selection of the sync and plug-in content jobs: the job asks the editor's handler, the editor answers
// through SubmitSelection (inside the handler or later) or cancels all transfers.
#include "VandelUploader.h"

#include "VandelTransferRequests.h"

FOnVandelSelectFiles FVandelUploader::SelectFilesDelegate;
uint8 FVandelUploader::PendingKind = 0;
TArray<FString> FVandelUploader::PendingExtras;

namespace
{
	/** Keeps the entries at the indices that Checked ticks; an index beyond Checked's end is dropped. */
	void KeepChecked(TArray<FString>& Entries, const TArray<bool>& Checked)
	{
		TArray<FString> Kept;
		for (int32 Index = 0; Index < Entries.Num() && Index < Checked.Num(); ++Index)
		{
			if (Checked[Index])
			{
				Kept.Add(MoveTemp(Entries[Index]));
			}
		}
		Entries = MoveTemp(Kept);
	}
}

void FVandelUploader::SetSelectFilesDelegate(const FOnVandelSelectFiles& Handler)
{
	SelectFilesDelegate = Handler;
}

bool FVandelUploader::IsAwaitingSelection()
{
	return bAwaitingSelection;
}

void FVandelUploader::AskSelection(uint8 Kind, const TArray<FString>& Files, const TArray<double>& ServerTimes,
	const TArray<double>& LocalTimes, const TArray<FString>& Extras, bool bWholeChunk)
{
	bAwaitingSelection = true;
	PendingKind = Kind;
	PendingExtras = Extras;
	// Copies: the handler may answer (and so change the job's lists) before it returns.
	const TArray<FString> Candidates = Files;
	const FString ChunkId = TransferState.ChunkId;
	const FOnVandelSelectFiles Handler = SelectFilesDelegate;
	TArray<bool> Checked;
	Checked.Init(true, Candidates.Num());
	bool bRemoveExtras = false;
	Handler.ExecuteIfBound(TransferState.Type, Candidates, ChunkId, ServerTimes, LocalTimes, Checked, bRemoveExtras,
		bWholeChunk);
}

void FVandelUploader::SubmitSelection(const TArray<bool>& Checked, bool bRemoveExtras)
{
	if (!bAwaitingSelection)
	{
		return;
	}
	bAwaitingSelection = false;
	FVandelTransferState& State = TransferState;
	const bool bRemove = bRemoveExtras && !State.bHasOnlyFiles;
	if (PendingKind == Vandel::PendingUploadSync)
	{
		KeepChecked(State.UpQueueFull, Checked);
		KeepChecked(State.UpQueueRel, Checked);
		if (bRemove)
		{
			State.ServerDeleteList = PendingExtras;
		}
		if (State.UpQueueRel.IsEmpty() && State.ServerDeleteList.IsEmpty())
		{
			FinishTransferNoProgress(true,
				FString::Printf(TEXT("Chunk %s: 未勾选任何文件, 已取消上传"), *State.ChunkId));
			return;
		}
		SetProgress(0, 0.0f, FString::Printf(TEXT("准备上传 %d 个..."), State.UpQueueRel.Num()));
		State.CurrentIndex = 0;
		UploadNextUAsset();
		return;
	}

	KeepChecked(State.DownQueueRel, Checked);
	if (bRemove)
	{
		State.LocalDeleteList = PendingExtras;
	}
	if (State.DownQueueRel.IsEmpty())
	{
		FinishTransferNoProgress(true, FString::Printf(TEXT("Chunk %s: 未勾选任何文件, 已取消下载"), *State.ChunkId));
		return;
	}
	State.CurrentIndex = 0;
	State.DoneCount = 0;
	State.SkippedCount = 0;
	State.FailedCount = 0;
	State.FailedList.Reset();
	SetProgress(0, 0.0f, FString::Printf(TEXT("准备下载 %d 个..."), State.DownQueueRel.Num()));
	DownloadNextUAsset();
}
