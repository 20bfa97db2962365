/*
 * Builds the top bar and the two action rows and holds the conditions that enable or hide their
 * buttons. Those conditions are bound as attributes, so Slate reads them again and the buttons
 * follow the selection, the disk, the uploader and the packager without being told. Clicks go
 * either to the panel or to a handler of the window. In the second row the packaging status and
 * the three pak buttons take turns in the same space, depending on the packager's state.
 */
#include "MainWindow/SVandelWindow.h"

#include "Brushes/SlateImageBrush.h"
#include "VandelChunkTools.h"
#include "HAL/FileManager.h"
#include "MainWindow/VandelPluginResources.h"
#include "Panel/SVandelPanel.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelPackager.h"
#include "VandelSafeName.h"
#include "VandelUploader.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Text/STextBlock.h"

// Shared with the settings dialog's file, so keys have to be distinct across both.
#define LOCTEXT_NAMESPACE "SVandelWindow"

namespace
{
	const FLinearColor PlayButtonColor(0.12f, 0.45f, 0.30f, 1.0f);
	// Used for the status text unless the last packaging run failed, in which case
	// PackagingFailedColor replaces it.
	const FLinearColor PackagingTextColor(0.9f, 0.9f, 0.5f, 1.0f);
	const FLinearColor PackagingFailedColor(1.0f, 0.45f, 0.45f, 1.0f);

	/** The plug-in's icon at tool-bar size, made once per editor session; the window icon when the file is missing. */
	const FSlateBrush* GetPackageIconBrush()
	{
		// The static keeps the first outcome, including the fallback: an icon file added later
		// shows up only after the editor has restarted.
		static const FSlateBrush* const Brush = []() -> const FSlateBrush*
		{
			const FString IconPath = GetPluginResourcePath(VandelIconFileName);
			if (!IFileManager::Get().FileExists(*IconPath))
			{
				// This brush belongs to the style set, so callers must not delete what this
				// function returns.
				return FAppStyle::GetBrush(TEXT("Icons.Window"));
			}
			// Deliberately lives until the process ends, because image widgets keep the bare
			// pointer and do not own the brush.
			return new FSlateImageBrush(IconPath, VandelIconSize, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
		}();
		return Brush;
	}

	/**
	 * The action rows' plain buttons: a centred Regular label, 12 with content padding 8, 6 unless told otherwise (the
	 * second row's pak buttons and the failure button are smaller).
	 */
	TSharedRef<SWidget> MakeActionRowButton(const FText& Label, const FText& ToolTip, TAttribute<bool> IsEnabled,
		FOnClicked OnClicked, const FMargin& ContentPadding = FMargin(8.0f, 6.0f), int32 FontSize = 12)
	{
		// clang-format off
		return SNew(SButton)
			.ContentPadding(ContentPadding)
			.ToolTipText(ToolTip)
			.IsEnabled(MoveTemp(IsEnabled))
			.OnClicked(MoveTemp(OnClicked))
			.HAlign(HAlign_Center)
			[
				SNew(STextBlock)
				.Text(Label)
				.Justification(ETextJustify::Center)
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), FontSize))
			];
		// clang-format on
	}
}

// Asked anew each time and not cached, so the conditions built on it follow the panel's selection.
// Without a panel it returns an empty id, which the callers treat as no chunk.
FString SVandelWindow::GetSelectedChunkId() const
{
	return Panel.IsValid() ? Panel->GetSelectedChunkId() : FString();
}

// The weakest of the selection conditions: it does not look at the disk. Download depends on it
// because a chunk whose folder is still missing locally must be downloadable.
bool SVandelWindow::IsChunkSelected() const
{
	return !GetSelectedChunkId().IsEmpty();
}

// Enables what works on local assets: upload, dependency check, the iterate box and packaging. If
// chunk 1001 is selected but has no folder, these are disabled while backup and download stay
// governed by the selection alone.
bool SVandelWindow::DoesChunkFolderExist() const
{
	// Read once, so the check and the path built from it use the same id.
	const FString ChunkId = GetSelectedChunkId();
	// An id that could leave the content folder has no chunk folder.
	return FVandelSafeName::IsSafeChunkId(ChunkId)
		&& IFileManager::Get().DirectoryExists(*FVandelChunkTools::ChunkDiskDir(ChunkId));
}

// Enables the pak folder, pack list and pak upload buttons. An empty selection yields false, since
// HasPakForChunk rejects the empty id.
bool SVandelWindow::DoesPakExist() const
{
	return HasPakForChunk(GetSelectedChunkId());
}

// The failure flag counts only when a result exists, so before the first finished run this is
// false.
bool SVandelWindow::HasPackagingFailed()
{
	return FVandelPackager::HasLastResult() && FVandelPackager::LastResultFailed();
}

// Decides which half of the second row is shown. It is true during a run and after a failed one;
// after a successful run it is false and the pak buttons come back.
bool SVandelWindow::IsPackagingOrFailed()
{
	return FVandelPackager::IsPackaging() || HasPackagingFailed();
}

// The spacer in the middle takes all the free width, which pushes the tool box, settings and
// logout buttons to the right edge.
TSharedRef<SWidget> SVandelWindow::MakeTopBar()
{
	// clang-format off
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			MakePreviewButton()
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.Padding(10.0f, 0.0f, 0.0f, 0.0f)
		[
			SNew(SButton)
			.ToolTipText(LOCTEXT("OpenClientTip", "未选 chunk 直接打开客户端; 选了则复制 pak 后启动"))
			.ContentPadding(FMargin(20.0f, 6.0f))
			.ButtonColorAndOpacity(PlayButtonColor)
			.OnClicked_Lambda([this]() { return Panel->OnOpenClient(); })
			[
				SNew(STextBlock)
				.Text(LOCTEXT("OpenClientBtn", "▶ 客户端"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 14))
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.Padding(10.0f, 0.0f, 0.0f, 0.0f)
		[
			MakeScreenshotButton()
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		[
			SNew(SSpacer)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			MakeToolBoxButton()
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			SNew(SButton)
			.ToolTipText(LOCTEXT("SettingsTip", "插件设置: 配置客户端/资产地址, 一键配置着色器/渲染"))
			.ContentPadding(FMargin(8.0f, 4.0f))
			.OnClicked_Lambda([this]()
			{
				// The dialog is modal, so this click handler returns only after it has closed.
				OpenSettingsDialog();
				return FReply::Handled();
			})
			[
				SNew(SImage)
				.Image(FAppStyle::GetBrush(TEXT("Icons.Settings")))
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(SButton)
			.Text(LOCTEXT("LogoutBtn", "退出"))
			.OnClicked(FOnClicked::CreateSP(this, &SVandelWindow::OnLogoutClicked))
		];
	// clang-format on
}

// All four buttons share the width equally. The folder and backup buttons need just a selection,
// while the two asset transfers are also disabled during an upload, so a second transfer cannot be
// started from here meanwhile.
TSharedRef<SWidget> SVandelWindow::MakeFirstActionRow()
{
	// clang-format off
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 10.0f, 0.0f)
		[
			MakeActionRowButton(FText::FromString(TEXT("源文件夹")), LOCTEXT("OpenAssetFolderTip", "打开选中 Chunk 的资产文件夹 (资产地址/<chunk>_<所属>)"),
				MakeAttributeSP(this, &SVandelWindow::IsChunkSelected), FOnClicked::CreateLambda([this]() { return Panel->OnOpenAssetFolder(); }))
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 10.0f, 0.0f)
		[
			SNew(SButton)
			.ContentPadding(FMargin(8.0f, 6.0f))
			.ToolTipText(LOCTEXT("BackupTip", "备份/下载当前 Chunk 资产 (服务器 backups/ 目录)"))
			.IsEnabled(MakeAttributeSP(this, &SVandelWindow::IsChunkSelected))
			.OnClicked_Lambda([this]()
			{
				// Wrapped in a lambda because OpenBackupWindow returns nothing and a button's
				// click delegate needs an FReply.
				OpenBackupWindow();
				return FReply::Handled();
			})
			.HAlign(HAlign_Center)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("BackupBtn", "备份资产"))
				.Justification(ETextJustify::Center)
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12))
			]
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 10.0f, 0.0f)
		[
			MakeActionRowButton(LOCTEXT("DownloadUAssetBtn", "下载资产"), LOCTEXT("DownloadUAssetTip", "从服务器下载当前 Chunk 的 uasset 到本地 (只下载缺失/不同的)"),
				TAttribute<bool>::CreateLambda([this]() { return IsChunkSelected() && !FVandelUploader::IsUploading(); }),
				FOnClicked::CreateLambda([this]() { return Panel->OnDownloadUAssetClicked(); }))
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		[
			MakeActionRowButton(LOCTEXT("UploadUAssetBtn", "上传资产"), LOCTEXT("UploadUAssetTip", "上传当前 Chunk 文件夹下的 uasset 到服务器 (只上传缺失/不同的)"),
				TAttribute<bool>::CreateLambda([this]() { return !FVandelUploader::IsUploading() && DoesChunkFolderExist(); }),
				FOnClicked::CreateLambda([this]() { return Panel->OnUploadUAssetClicked(); }))
		];
	// clang-format on
}

// The status area fills with weight 3 and the three pak buttons with weight 1 each. Collapsed
// slots take no part in the layout, so whichever side is shown gets the same share, 3 against 1 +
// 1 + 1, and the buttons to the left do not shift.
TSharedRef<SWidget> SVandelWindow::MakeSecondActionRow()
{
	// The exact opposite of the visibility in MakePackagingStatusArea. Both have to use
	// IsPackagingOrFailed, or the two halves could appear together or vanish together.
	const TAttribute<EVisibility> ShownWithoutJob = TAttribute<EVisibility>::CreateLambda(
		[]() { return IsPackagingOrFailed() ? EVisibility::Collapsed : EVisibility::Visible; });
	// clang-format off
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			SNew(SButton)
			.ToolTipText(LOCTEXT("DepPrePackTip", "打包前检查本 chunk 引用了哪些外部资产(点击条目可定位目录)"))
			.ContentPadding(FMargin(14.0f, 3.0f))
			.IsEnabled(MakeAttributeSP(this, &SVandelWindow::DoesChunkFolderExist))
			.OnClicked(FOnClicked::CreateSP(this, &SVandelWindow::OnDependencyCheckClicked))
			[
				SNew(STextBlock)
				.Text(LOCTEXT("DepPrePackBtn", "依赖"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			SNew(SCheckBox)
			.ToolTipText(LOCTEXT("IterateTip", "勾选=迭代烘培(-iterate, 复用上次 cook 更快); 取消=全新精确 cook(只含 DataTable 引用, 包体更小)"))
			.IsEnabled(MakeAttributeSP(this, &SVandelWindow::DoesChunkFolderExist))
			.IsChecked_Lambda([this]() { return Panel->GetIterateCook() ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; })
			.OnCheckStateChanged_Lambda([this](ECheckBoxState NewState)
			{
				// The box keeps no state of its own: IsChecked reads the value back from the
				// panel, so a change made elsewhere shows here too.
				Panel->SetIterateCook(NewState == ECheckBoxState::Checked);
				// Runs for checking and for clearing alike, so touching the box in either
				// direction leaves full pack off.
				Panel->SetFullPack(false);
			})
			[
				SNew(STextBlock)
				.Text(LOCTEXT("IterateLabel", "迭代烘培"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			MakePackageButton()
		]
		+ SHorizontalBox::Slot()
		.FillWidth(3.0f)
		.VAlign(VAlign_Center)
		.Padding(8.0f, 0.0f, 4.0f, 0.0f)
		[
			MakePackagingStatusArea()
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 4.0f, 0.0f)
		[
			SNew(SBox)
			.Visibility(ShownWithoutJob)
			[
				MakeActionRowButton(LOCTEXT("OpenPaksBtn", "Pak目录"), LOCTEXT("OpenPaksTip", "打开选中 Chunk 的 pak 输出文件夹 (<项目>/vandelcache/Paks/<ChunkId>)"),
					MakeAttributeSP(this, &SVandelWindow::DoesPakExist), FOnClicked::CreateSP(this, &SVandelWindow::OnOpenPakFolderClicked),
					FMargin(6.0f, 3.0f), 11)
			]
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		.Padding(0.0f, 0.0f, 4.0f, 0.0f)
		[
			SNew(SBox)
			.Visibility(ShownWithoutJob)
			[
				MakeActionRowButton(LOCTEXT("PakDocBtn", "Pak文档"), LOCTEXT("PakDocTip", "打开 repack_<chunk>.txt, 列出打包进去的所有文件"),
					MakeAttributeSP(this, &SVandelWindow::DoesPakExist), FOnClicked::CreateSP(this, &SVandelWindow::OnOpenPackListClicked),
					FMargin(6.0f, 3.0f), 11)
			]
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		[
			SNew(SBox)
			.Visibility(ShownWithoutJob)
			[
				MakeActionRowButton(LOCTEXT("UploadBtn", "上传pak"), LOCTEXT("UploadTip", "上传 pak 文件到服务器"),
					TAttribute<bool>::CreateLambda([this]() { return DoesPakExist() && !FVandelUploader::IsUploading(); }),
					FOnClicked::CreateLambda([this]() { return Panel->OnUploadClicked(); }))
			]
		];
	// clang-format on
}

// Enabled by the chunk folder alone. A run in progress does not disable the button through this
// condition.
TSharedRef<SWidget> SVandelWindow::MakePackageButton()
{
	// clang-format off
	return SNew(SButton)
		.ToolTipText(LOCTEXT("PackageTip", "打包当前选中 Chunk"))
		.ContentPadding(FMargin(52.0f, 5.0f))
		.IsEnabled(MakeAttributeSP(this, &SVandelWindow::DoesChunkFolderExist))
		.OnClicked_Lambda([this]()
		{
			// The panel reports a missing selection and the start of the job itself.
			Panel->DoPackage();
			// The click counts as handled whether or not a job was started.
			return FReply::Handled();
		})
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(0.0f, 0.0f, 8.0f, 0.0f)
			[
				SNew(SImage)
				.Image(GetPackageIconBrush())
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("PackageBtn", "打包"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 14))
			]
		];
	// clang-format on
}

// Visible during a run and after a failed one. The text, its colour and the folder button are each
// read from the packager by their own lambda, so a finished run changes them without the row being
// rebuilt.
TSharedRef<SWidget> SVandelWindow::MakePackagingStatusArea()
{
	// clang-format off
	return SNew(SBox)
		.Visibility_Lambda([]() { return IsPackagingOrFailed() ? EVisibility::Visible : EVisibility::Collapsed; })
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			.VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.AutoWrapText(true)
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10))
				.Text_Lambda([]()
				{
					// A running job takes precedence over an older result. When none is running,
					// the area is visible only after a failure, so the message shown is then that
					// of the failed run.
					return FVandelPackager::IsPackaging() ? FText::FromString(TEXT("打包中... 请查看命令行窗口")) : FText::FromString(FVandelPackager::GetLastResultMessage());
				})
				.ColorAndOpacity_Lambda([]() { return FSlateColor(HasPackagingFailed() ? PackagingFailedColor : PackagingTextColor); })
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				SNew(SBox)
				.Visibility_Lambda([]() { return HasPackagingFailed() ? EVisibility::Visible : EVisibility::Collapsed; })
				[
					MakeActionRowButton(LOCTEXT("OpenFailedPakDir", "打开pak目录"), FText::GetEmpty(), true,
						FOnClicked::CreateSP(this, &SVandelWindow::OnOpenFailedPakFolderClicked), FMargin(8.0f, 3.0f), 11)
				]
			]
		];
	// clang-format on
}

#undef LOCTEXT_NAMESPACE
