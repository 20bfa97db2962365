#include "Panel/SVandelPanel.h"

#include "Panel/VandelPanelColors.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "VandelPackager.h"
#include "VandelUploader.h"

namespace
{
	bool IsSceneChunk(const FString& ChunkId)
	{
		return ChunkId.StartsWith(TEXT("2"), ESearchCase::IgnoreCase)
			|| ChunkId.StartsWith(TEXT("5"), ESearchCase::IgnoreCase);
	}
}

bool SVandelPanel::DoPackage()
{
	if (!CheckChunkSelectedAndSafe())
	{
		return false;
	}
	FVandelPackager::ClearLastResult();

	// A label that could not be rebuilt would cook the chunk from its old asset list and still report success.
	FString LabelLog;
	if (!FVandelChunkTools::WriteLabelFromDataTable(SelectedChunkId, LabelLog))
	{
		SetStatus(LabelLog, VandelPanelColors::Error);
		return false;
	}

	// A label left unsaved would cook other chunks, or not this one, from the rules on disk.
	FString ScopeLog;
	const bool bSceneChunk = IsSceneChunk(SelectedChunkId);
	if (!FVandelChunkTools::SetCookScope(SelectedChunkId, bSceneChunk, ScopeLog))
	{
		FString RestoreLog;
		if (!FVandelChunkTools::SetCookScope(SelectedChunkId, true, RestoreLog))
		{
			ScopeLog += TEXT("\n") + RestoreLog;
		}
		SetStatus(ScopeLog, VandelPanelColors::Error);
		return false;
	}
	if (bSceneChunk)
	{
		UE_LOG(LogTemp, Display, TEXT("[Vandel] 场景 chunk %s: 跳过 NeverCook 范围限制(全量 cook)"), *SelectedChunkId);
	}

	SetStatus(FString::Printf(TEXT("正在打包 Chunk %s ... (%s)（请查看控制台窗口）"), *SelectedChunkId,
				  bIterateCook ? TEXT("迭代烘培") : TEXT("全新烘培")),
		VandelPanelColors::Working);

	// The labels go back to AlwaysCook when the job ends, also when the panel has been closed meanwhile.
	const TWeakPtr<SVandelPanel> WeakPanel = SharedThis(this);
	FVandelPackager::PackageChunk(SelectedChunkId, bIterateCook, bFullPack,
		FOnVandelTransferDone::CreateLambda([WeakPanel](bool bOk, const FString& ChunkId, const FString& Message)
	{
		if (const TSharedPtr<SVandelPanel> Panel = WeakPanel.Pin())
		{
			Panel->OnPackageDone(bOk, ChunkId, Message);
			return;
		}
		FString RestoreLog;
		FVandelChunkTools::SetCookScope(ChunkId, true, RestoreLog);
	}));
	return true;
}

void SVandelPanel::OnPackageDone(bool bOk, const FString& ChunkId, const FString& Message)
{
	FString RestoreLog;
	if (!FVandelChunkTools::SetCookScope(ChunkId, true, RestoreLog))
	{
		// Labels left at NeverCook would drop their chunks from every later full build, so this outranks the result.
		SetStatus(Message + TEXT("\n") + RestoreLog, VandelPanelColors::Warning);
		return;
	}
	SetStatus(Message, bOk ? VandelPanelColors::Success : VandelPanelColors::Error);
}

FReply SVandelPanel::OnUploadClicked()
{
	if (SelectedChunkId.IsEmpty())
	{
		SetStatus(VandelPanelTexts::SelectChunkFirst, VandelPanelColors::Warning);
		return FReply::Handled();
	}
	if (!FVandelLogin::EnsureCookie())
	{
		SetStatus(TEXT("Cookie 未就绪，请重新登录"), VandelPanelColors::Error);
		return FReply::Handled();
	}
	SetStatus(FString::Printf(TEXT("正在上传 Chunk %s ..."), *SelectedChunkId), VandelPanelColors::Working);
	const FVandelSession& Session = FVandelLogin::GetSession();
	FVandelUploader::UploadChunk(SelectedChunkId, Session.ServerUrl, Session.CookieFile,
		FOnVandelTransferDone::CreateSP(this, &SVandelPanel::OnUploadDone),
		FOnVandelTransferProgress::CreateSP(this, &SVandelPanel::OnTransferProgress));
	return FReply::Handled();
}

void SVandelPanel::OnTransferProgress(EVandelTransferType Type, const FString& Subject, float Fraction,
	const FString& Text)
{
	if (!Text.Equals(LastProgressText, ESearchCase::IgnoreCase))
	{
		LastProgressText = Text;
		SetStatus(Text, VandelPanelColors::ProgressText);
	}
	TransferProgressDelegate.ExecuteIfBound(Type, Subject, Fraction, Text);
}

void SVandelPanel::OnUploadDone(bool bOk, const FString& Subject, const FString& Message)
{
	SetStatus(Message, bOk ? VandelPanelColors::Success : VandelPanelColors::Error);
	CheckSelectedChunkStatus();
	if (bPluginContentDownloadStarted)
	{
		bPluginContentDownloadStarted = false;
		RefreshPluginContentState();
	}
}
