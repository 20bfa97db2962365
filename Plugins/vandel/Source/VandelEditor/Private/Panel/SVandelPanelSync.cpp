/*
 * Moves the selected chunk's uasset files to or from the server and answers the uploader when it
 * asks which files to take. The four click handlers end in StartUAssetSync, which passes the job
 * to FVandelUploader with callbacks bound to the panel. The question comes back through the
 * delegate set by RegisterFileSelection and is put to the user in a selection window. The tick
 * list and the window state are shared pointers that the panel and that window hold together.
 */
#include "Panel/SVandelPanel.h"

#include "Panel/SVandelFileSelection.h"
#include "Panel/VandelPanelColors.h"
#include "VandelLogin.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	/** The panel whose handler the uploader holds: a panel that goes unregisters only its own handler. */
	const SVandelPanel* SelectionHandlerOwner = nullptr;
}

void SVandelPanel::RegisterFileSelection()
{
	// If panel B registers after panel A, the pointer names B, so A's later release leaves B's
	// handler in place.
	SelectionHandlerOwner = this;
	FVandelUploader::SetSelectFilesDelegate(FOnVandelSelectFiles::CreateSP(this, &SVandelPanel::OnSelectTransferFiles));
}

void SVandelPanel::ReleaseFileSelection()
{
	if (SelectionHandlerOwner == this)
	{
		SelectionHandlerOwner = nullptr;
		FVandelUploader::SetSelectFilesDelegate(FOnVandelSelectFiles());
	}
	// Nobody would see the transfer's result any more: closing the unanswered window cancels it.
	if (SelectionState.IsValid() && SelectionState->IsAwaitingAnswer())
	{
		// The state holds the window weakly, so a window that is already gone is skipped.
		if (const TSharedPtr<SWindow> Window = SelectionState->Window.Pin())
		{
			Window->RequestDestroyWindow();
		}
	}
}

FReply SVandelPanel::OnUploadUAssetClicked()
{
	StartUAssetSync(true, nullptr);
	return FReply::Handled();
}

FReply SVandelPanel::OnDownloadUAssetClicked()
{
	StartUAssetSync(false, nullptr);
	return FReply::Handled();
}

FReply SVandelPanel::OnUploadPendingClicked()
{
	StartUAssetSync(true, &PendingUploadFiles);
	return FReply::Handled();
}

FReply SVandelPanel::OnDownloadPendingClicked()
{
	StartUAssetSync(false, &PendingDownloadFiles);
	return FReply::Handled();
}

void SVandelPanel::StartUAssetSync(bool bUpload, const TArray<FString>* OnlyFiles)
{
	// A null OnlyFiles stands for the whole chunk, while an empty list means there is nothing
	// pending and is refused. The pending buttons get their own message even when the missing
	// chunk is the cause.
	if (SelectedChunkId.IsEmpty() || (OnlyFiles && OnlyFiles->IsEmpty()))
	{
		SetStatus(OnlyFiles ? TEXT("请先选择 Chunk 并等待差异比对完成") : VandelPanelTexts::SelectChunkFirst,
			VandelPanelColors::Warning);
		return;
	}
	// Must come before the session is read below, so that the server address and cookie file are
	// taken after the cookie check.
	if (!FVandelLogin::EnsureCookie())
	{
		SetStatus(TEXT("Cookie 未就绪，请重新登录"), VandelPanelColors::Error);
		return;
	}
	LastProgressText.Empty();
	if (!OnlyFiles)
	{
		SetStatus(TEXT("正在比对文件..."), VandelPanelColors::Working);
	}
	else
	{
		SetStatus(FString::Printf(bUpload ? TEXT("正在上传 %d 个待上传文件...") : TEXT("正在下载 %d 个待更新文件..."),
					  OnlyFiles->Num()),
			VandelPanelColors::Working);
	}
	const FVandelSession& Session = FVandelLogin::GetSession();
	// CreateSP binds weakly: a panel destroyed during the transfer is simply not called. Uploads
	// and downloads both report to OnUploadDone.
	const FOnVandelTransferDone OnDone = FOnVandelTransferDone::CreateSP(this, &SVandelPanel::OnUploadDone);
	const FOnVandelTransferProgress OnProgress =
		FOnVandelTransferProgress::CreateSP(this, &SVandelPanel::OnTransferProgress);
	if (bUpload)
	{
		FVandelUploader::UploadChunkUAssets(SelectedChunkId, Session.ServerUrl, Session.CookieFile, OnDone, OnProgress,
			OnlyFiles);
		return;
	}
	FVandelUploader::DownloadChunkUAssets(SelectedChunkId, Session.ServerUrl, Session.CookieFile, OnDone, OnProgress,
		OnlyFiles);
}

// Checked and bRemoveExtras are left untouched here, because the answer is given through
// SubmitSelection and not through the parameters.
void SVandelPanel::OnSelectTransferFiles(EVandelTransferType Type, const TArray<FString>& Files, const FString& ChunkId,
	const TArray<double>& ServerTimes, const TArray<double>& LocalTimes, TArray<bool>& Checked, bool& bRemoveExtras,
	bool bWholeChunk)
{
	// The uploader asks one selection at a time: a window still open belongs to an earlier job that has ended, and
	// its buttons must not answer this one.
	if (SelectionState.IsValid() && SelectionState->IsAwaitingAnswer())
	{
		SelectionState->Dismiss();
	}
	// Each question gets a new array and a new state, so a window left from an earlier job cannot
	// change this one's ticks. Every file starts ticked: three files give three true entries.
	SelectionChecked = MakeShared<TArray<bool>>();
	SelectionChecked->Init(true, Files.Num());
	SelectionState = MakeShared<FVandelFileSelectionState>();
	SelectAllCheckBox.Reset();

	// An upload opens its window even with no files to list; the other types are answered at once
	// with an empty selection.
	if (Files.IsEmpty() && Type != EVandelTransferType::UAssetUpload)
	{
		// Without a window nothing would ever answer, and the uploader would wait for good.
		SelectionState->bAnswered = true;
		FVandelUploader::SubmitSelection(*SelectionChecked, false);
		return;
	}
	const TSharedRef<SVandelFileSelection> Selection =
		SVandelFileSelection::OpenWindow(SVandelFileSelection::FArguments()
				.Type(Type)
				.Files(Files)
				.ChunkId(ChunkId)
				.ServerTimes(ServerTimes)
				.LocalTimes(LocalTimes)
				.bWholeChunk(bWholeChunk)
				.Checked(SelectionChecked)
				.State(SelectionState));
	SelectAllCheckBox = Selection->GetSelectAllCheckBox();
}
