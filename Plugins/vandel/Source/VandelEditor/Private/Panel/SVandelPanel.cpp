#include "Panel/SVandelPanel.h"

#include "Misc/ConfigCacheIni.h"
#include "Styling/AppStyle.h"
#include "VandelLogin.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	const FLinearColor WarningColor(1.0f, 0.65f, 0.2f, 1.0f);
	const FLinearColor ProgressTextColor(0.9f, 0.9f, 0.9f, 1.0f);
}

void SVandelPanel::Construct(const FArguments& InArgs)
{
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(0.0f)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(12.0f, 8.0f)
			[
				SAssignNew(StatusText, STextBlock)
				.AutoWrapText(true)
			]
		]
	];
	FString RememberedChunk;
	if (GConfig && GConfig->GetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), RememberedChunk, GEditorPerProjectIni) && !RememberedChunk.IsEmpty())
	{
		SelectedChunkId = RememberedChunk;
	}
}

void SVandelPanel::SetTransferProgressDelegate(const FOnVandelTransferProgress& InDelegate)
{
	if (&InDelegate != &TransferProgressDelegate)
	{
		TransferProgressDelegate = InDelegate;
	}
}

void SVandelPanel::RefreshChunks()
{
	const FVandelSession& Session = FVandelLogin::GetSession();
	if (Session.bLoggedIn && !Session.Token.IsEmpty() && Session.ChunkOwners.IsEmpty())
	{
		FVandelLogin::FetchChunkOwners(FOnVandelLoginDone());
	}
}

void SVandelPanel::SetStatus(const FString& Text, const FLinearColor& Color)
{
	if (!StatusText.IsValid())
	{
		return;
	}
	StatusText->SetText(FText::FromString(Text));
	StatusText->SetColorAndOpacity(Color);
}

bool SVandelPanel::DoPackage()
{
	if (SelectedChunkId.IsEmpty())
	{
		SetStatus(TEXT("请先在许可 Chunk 列表中选择一个 Chunk ID"), WarningColor);
	}
	return false;
}

FReply SVandelPanel::OnOpenClient()
{
	return FReply::Handled();
}

FReply SVandelPanel::OnOpenAssetFolder()
{
	return FReply::Handled();
}

FReply SVandelPanel::OnDownloadUAssetClicked()
{
	return FReply::Handled();
}

FReply SVandelPanel::OnUploadUAssetClicked()
{
	return FReply::Handled();
}

FReply SVandelPanel::OnUploadClicked()
{
	return FReply::Handled();
}

void SVandelPanel::OnTransferProgress(EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text)
{
	if (!Text.Equals(LastProgressText, ESearchCase::CaseSensitive))
	{
		LastProgressText = Text;
		SetStatus(Text, ProgressTextColor);
	}
	TransferProgressDelegate.ExecuteIfBound(Type, Subject, Fraction, Text);
}
