/*
 * Draws the panel's plug-in content row and keeps its state text current. Building the row starts
 * a check at once; the uploader's answer comes back through a lambda that clears
 * bCheckingPluginContent and turns two counts into text and colour. The import button starts a
 * download that reports through the same OnUploadDone and OnTransferProgress as a chunk upload,
 * and bPluginContentDownloadStarted tells OnUploadDone to check again afterwards. Login state is
 * read anew from the shared session on each refresh and each download click.
 */
#include "Panel/SVandelPanel.h"

#include "ContentBrowserModule.h"
#include "IContentBrowserSingleton.h"
#include "Misc/MessageDialog.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelLogin.h"
#include "VandelUploader.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// The LOCTEXT calls below take their namespace from this macro; it is undefined at the end so that
// another source merged into the same compile unit can define its own.
#define LOCTEXT_NAMESPACE "SVandelPanel"

namespace
{
	const FLinearColor NoLoginColor(0.65f, 0.65f, 0.65f, 1.0f);
	const FLinearColor PluginCheckingColor(0.7f, 0.7f, 0.7f, 1.0f);
	const FLinearColor CheckFailedColor(1.0f, 0.7f, 0.3f, 1.0f);
	const FLinearColor OutOfDateColor(1.0f, 0.45f, 0.35f, 1.0f);
	const FLinearColor UpToDateColor(0.55f, 0.8f, 0.55f, 1.0f);

	// Brush is a style name looked up in FAppStyle. The box pins the image to 16 by 16 units,
	// whatever the brush's own size.
	TSharedRef<SWidget> MakeIconButton(const FText& ToolTip, const TCHAR* Brush, const FOnClicked& OnClicked)
	{
		// clang-format off
		return SNew(SButton)
			.ContentPadding(FMargin(6.0f, 3.0f, 6.0f, 3.0f))
			.ToolTipText(ToolTip)
			.OnClicked(OnClicked)
			[
				SNew(SBox)
				.WidthOverride(16.0f)
				.HeightOverride(16.0f)
				[
					SNew(SImage)
					.Image(FAppStyle::GetBrush(Brush))
				]
			];
		// clang-format on
	}
}

// The row has to be built before the refresh at the end: SAssignNew fills PluginContentText, and
// the refresh gives up while that pointer is empty.
TSharedRef<SWidget> SVandelPanel::BuildPluginContentWidget()
{
	// clang-format off
	const TSharedRef<SWidget> Row = SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(STextBlock)
			.Font(FCoreStyle::GetDefaultFontStyle("Regular", 11))
			.Text(LOCTEXT("PluginContentLabel", "插件内容："))
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SAssignNew(PluginContentText, STextBlock)
			.Tag(TEXT("VandelPluginContentState"))
			.Font(FCoreStyle::GetDefaultFontStyle("Bold", 11))
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(6.0f, 0.0f, 0.0f, 0.0f)
		[
			MakeIconButton(LOCTEXT("PluginContentTip", "下载插件内容: 先弹出列表勾选要下载的文件, 勾完点下载才开始传"),
				TEXT("Icons.Toolbar.Import"), FOnClicked::CreateSP(this, &SVandelPanel::OnDownloadPluginContentClicked))
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(6.0f, 0.0f, 0.0f, 0.0f)
		[
			MakeIconButton(LOCTEXT("BrowsePluginTip", "打开插件内容目录 /vandel (母材质、公共资产等)"),
				TEXT("Icons.BrowseContent"), FOnClicked::CreateSP(this, &SVandelPanel::OnBrowsePluginContentClicked))
		];
	// clang-format on
	RefreshPluginContentState();
	return Row;
}

void SVandelPanel::RefreshPluginContentState()
{
	if (!PluginContentText.IsValid())
	{
		return;
	}
	const FVandelSession& Session = FVandelLogin::GetSession();
	if (!Session.bLoggedIn)
	{
		PluginContentText->SetText(LOCTEXT("PluginContentNoLogin", "未登录"));
		PluginContentText->SetColorAndOpacity(NoLoginColor);
		return;
	}
	// A running check is left to finish, so a second refresh starts no second request.
	if (bCheckingPluginContent)
	{
		return;
	}
	// Set before the request goes out, so that the answer clears it even if it arrives before the
	// call returns.
	bCheckingPluginContent = true;
	PluginContentText->SetText(LOCTEXT("PluginContentChecking", "检查中..."));
	PluginContentText->SetColorAndOpacity(PluginCheckingColor);
	// The answer may come after the panel has closed; the weak pointer neither keeps the panel
	// alive nor lets the lambda touch a destroyed one.
	const TWeakPtr<SVandelPanel> WeakPanel = SharedThis(this);
	FVandelUploader::CheckPluginContent(Session.ServerUrl, Session.CookieFile,
		FOnVandelPluginContentChecked::CreateLambda([WeakPanel](int32 FilesToDownload, int32 ManifestFileCount)
	{
		if (const TSharedPtr<SVandelPanel> Panel = WeakPanel.Pin())
		{
			Panel->bCheckingPluginContent = false;
			Panel->ApplyPluginContentResult(FilesToDownload, ManifestFileCount);
		}
	}));
}

// A negative FilesToDownload means the check failed, whatever the second count says. For example,
// (3, 120) shows 3 files to update, while (0, 120) shows up to date with 120 in brackets.
void SVandelPanel::ApplyPluginContentResult(int32 FilesToDownload, int32 ManifestFileCount)
{
	if (!PluginContentText.IsValid())
	{
		return;
	}
	if (FilesToDownload < 0)
	{
		PluginContentText->SetText(LOCTEXT("PluginContentCheckFailed", "检查失败"));
		PluginContentText->SetColorAndOpacity(CheckFailedColor);
		return;
	}
	if (FilesToDownload > 0)
	{
		PluginContentText->SetText(FText::FromString(FString::Printf(TEXT("%d 个待更新"), FilesToDownload)));
		PluginContentText->SetColorAndOpacity(OutOfDateColor);
		return;
	}
	PluginContentText->SetText(FText::FromString(FString::Printf(TEXT("已是最新 (%d)"), ManifestFileCount)));
	PluginContentText->SetColorAndOpacity(UpToDateColor);
}

FReply SVandelPanel::OnDownloadPluginContentClicked()
{
	const FVandelSession& Session = FVandelLogin::GetSession();
	if (!Session.bLoggedIn)
	{
		FMessageDialog::Open(EAppMsgType::Ok, LOCTEXT("PluginContentNeedLogin", "请先登录后再下载插件内容。"));
		return FReply::Handled();
	}
	// Tested before the flag below is set: OnUploadDone also ends chunk uploads, and a running one
	// would use up the flag meant for this download.
	if (FVandelUploader::IsUploading())
	{
		FMessageDialog::Open(EAppMsgType::Ok, LOCTEXT("PluginContentBusy", "已有传输任务在进行中，等它结束后再试。"));
		return FReply::Handled();
	}
	bPluginContentDownloadStarted = true;
	FVandelUploader::DownloadPluginContent(Session.ServerUrl, Session.CookieFile,
		FOnVandelTransferDone::CreateSP(this, &SVandelPanel::OnUploadDone),
		FOnVandelTransferProgress::CreateSP(this, &SVandelPanel::OnTransferProgress));
	return FReply::Handled();
}

FReply SVandelPanel::OnBrowsePluginContentClicked()
{
	FContentBrowserModule& ContentBrowser =
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	// The flags leave locked browsers alone, bring the content browser to the front and reuse an
	// open one instead of spawning another.
	ContentBrowser.Get().SyncBrowserToFolders({TEXT("/vandel")}, false, true, NAME_None, false);
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
