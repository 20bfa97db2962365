// The main window's tools, each opened by a tool button of the action bar.
#include "MainWindow/SVandelWindow.h"

#include "DesktopPlatformModule.h"
#include "IDesktopPlatform.h"
#include "MainWindow/VandelIconTools.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"

namespace
{
	const FLinearColor MixUnavailableColor(1.0f, 0.4f, 0.4f, 1.0f);
	const FLinearColor MixSuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor MixFailureColor(1.0f, 0.35f, 0.35f, 1.0f);

	// Pairs of a shown description and its patterns, all separated by "|". The second pair lets
	// the user pick a file with any extension.
	const TCHAR* const ImageFileTypes =
		TEXT("图片 (*.png;*.jpg;*.jpeg;*.bmp;*.tga)|*.png;*.jpg;*.jpeg;*.bmp;*.tga|所有文件 (*.*)|*.*");

	/** The first file the user picked in an open-file dialog; empty when the dialog was cancelled. */
	FString PickImageFile(IDesktopPlatform& Desktop, const FString& Title, const FString& StartFolder)
	{
		// With the flag None the dialog takes a single file, so the first entry is the whole
		// choice.
		TArray<FString> Chosen;
		if (!Desktop.OpenFileDialog(nullptr, Title, StartFolder, FString(), ImageFileTypes, EFileDialogFlags::None,
				Chosen)
			|| Chosen.IsEmpty())
		{
			return FString();
		}
		return Chosen[0];
	}
}

// Asks for the base image, the channel image and the output path in turn, then leaves the mixing
// to CombineRgbAlpha. Nothing is written before the third dialog is confirmed.
FReply SVandelWindow::OnMixChannelsClicked()
{
	if (!Panel.IsValid())
	{
		return FReply::Handled();
	}
	IDesktopPlatform* const Desktop = FDesktopPlatformModule::Get();
	if (Desktop == nullptr)
	{
		Panel->SetStatus(TEXT("无法打开文件选择框(DesktopPlatform 不可用)"), MixUnavailableColor);
		return FReply::Handled();
	}

	// A cancelled dialog ends the run without a word.
	const FString BasePath =
		PickImageFile(*Desktop, TEXT("选择底图（保留 RGB）"), FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()));
	if (BasePath.IsEmpty())
	{
		return FReply::Handled();
	}
	// The next two dialogs start beside the base image instead of in the project folder.
	const FString BaseFolder = FPaths::GetPath(BasePath);
	const FString ChannelPath = PickImageFile(*Desktop, TEXT("选择通道图（取 R 通道 → A）"), BaseFolder);
	if (ChannelPath.IsEmpty())
	{
		return FReply::Handled();
	}
	TArray<FString> Saved;
	// The suggested name keeps the base image's name without its extension: "skin.tga" offers
	// "skin_AfromR.png".
	if (!Desktop->SaveFileDialog(nullptr, TEXT("保存混合后的 PNG"), BaseFolder,
			FPaths::GetBaseFilename(BasePath) + TEXT("_AfromR.png"), TEXT("PNG (*.png)|*.png"), EFileDialogFlags::None,
			Saved)
		|| Saved.IsEmpty())
	{
		return FReply::Handled();
	}
	FString OutPath = Saved[0];
	// The user may type another extension or none: "out" becomes "out.png" and "out.jpg" becomes
	// "out.jpg.png", while "out.PNG" stays as it is.
	if (!OutPath.EndsWith(TEXT(".png"), ESearchCase::IgnoreCase))
	{
		OutPath += TEXT(".png");
	}

	FString Message;
	const bool bOk = FVandelIconTools::CombineRgbAlpha(BasePath, ChannelPath, OutPath, Message);
	// CombineRgbAlpha fills the message on success and on failure alike; the result chooses just
	// the colour.
	Panel->SetStatus(Message, bOk ? MixSuccessColor : MixFailureColor);
	return FReply::Handled();
}
