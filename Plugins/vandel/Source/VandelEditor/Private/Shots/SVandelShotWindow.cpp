/*
 * Builds the chunk's screenshot window and handles its category buttons, portrait switch,
 * remembered choices and shots folder button. Construct reads the preferences and scene rows
 * first, then lays out a tree in which most changing parts ask the window's members for their
 * state through lambdas, so a handler often only has to set a member. File name and status are the
 * exception: they are pushed into their text blocks by UpdateFilenamePreview and SetStatus.
 * ChunkId decides which naming controls show and is checked before it becomes a folder. Category
 * and orientation are written to one small text file as soon as either changes.
 */
#include "Shots/SVandelShotWindow.h"

#include "Engine/Texture2D.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Shots/VandelShotStyle.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateBrush.h"
#include "MainWindow/VandelIconTools.h"
#include "VandelFileReplace.h"
#include "VandelSafeName.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

// The server list's source file uses the same namespace, so a LOCTEXT key used in both must carry
// the same text.
#define LOCTEXT_NAMESPACE "SVandelShotWindow"

namespace
{
	const FLinearColor LabelColor(0.7f, 0.7f, 0.7f, 1.0f);
	// Marks the current category's button; the others stay white, which leaves the button style's
	// own colour unchanged.
	const FLinearColor SelectedCategoryColor(0.15f, 0.55f, 0.25f, 1.0f);

	FSlateFontInfo Font(const TCHAR* Style, int32 Size)
	{
		return FCoreStyle::GetDefaultFontStyle(Style, Size);
	}

	// The path holds no chunk id, so the last category and orientation chosen in one chunk's
	// window are the starting values in the next chunk's.
	FString PrefsPath()
	{
		return FPaths::Combine(VandelShotStyle::CacheDir(), TEXT("shot_ui.txt"));
	}

	TSharedRef<SWidget> MakeLabel(const FText& Text)
	{
		// clang-format off
		return SNew(STextBlock)
			.Text(Text)
			.Font(Font(TEXT("Regular"), 12))
			.ColorAndOpacity(LabelColor);
		// clang-format on
	}

	/** A button of the bottom row, which hands its click to the main window. */
	TSharedRef<SWidget> MakeIconButton(const FText& Label, const FText& ToolTip, const FLinearColor& Color,
		const FSimpleDelegate& Action)
	{
		// clang-format off
		return SNew(SButton)
			.ContentPadding(FMargin(16.0f, 6.0f))
			.ButtonColorAndOpacity(Color)
			.ToolTipText(ToolTip)
			.OnClicked_Lambda([Action]()
			{
				// Action is captured by value, since the parameter is only a reference and the
				// button outlives this call. When the caller bound nothing, the click does nothing
				// but still counts as handled.
				Action.ExecuteIfBound();
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Text(Label)
				.Font(Font(TEXT("Bold"), 12))
			];
		// clang-format on
	}
}

SVandelShotWindow::~SVandelShotWindow() = default;

// The order matters. ChunkId comes first because IsSceneChunk, the titles and the scene rows read
// it; Categories must be filled before LoadUiPrefs looks for the saved one among them; and the
// brush must exist before the image takes its pointer. The file name and the server list come
// last, because they write into widgets that the layout creates through SAssignNew. For example,
// chunk "2001" gets the row combo box and description, while "3001" gets the category buttons.
void SVandelShotWindow::Construct(const FArguments& InArgs)
{
	ChunkId = InArgs._ChunkId;
	// The bottom buttons copy both delegates while the layout is built, so assigning these members
	// later would not change what an existing button runs.
	OnOpenIconFolder = InArgs._OnOpenIconFolder;
	OnUploadIcons = InArgs._OnUploadIcons;
	// These texts are button labels, part of the file name and the value saved in the preferences.
	// If one is renamed, a preference saved under the old text no longer matches and the first
	// category is used.
	Categories = {TEXT("脸"), TEXT("衣服"), TEXT("头发"), TEXT("饰品")};
	// The default must be set before LoadUiPrefs, which replaces it only when the saved category
	// is found in the list.
	CurrentCategory = Categories[0];
	LoadUiPrefs();
	// Runs before the layout, so the combo box finds its rows and its first text ready. The box
	// keeps a pointer to SceneRows rather than a copy, so that array has to stay a member.
	LoadSceneRows();
	// The image widget receives this brush's raw pointer once. ShowPreview therefore edits the
	// brush in place; replacing the object would leave the image pointing at the old one.
	PreviewBrush = MakeShared<FSlateBrush>();

	// Both attributes ask IsSceneChunk when Slate evaluates them. They are exact opposites, so one
	// set of naming controls shows while the other is collapsed and takes no space. Capturing this
	// is enough because the widgets that use them are children of this window.
	const TAttribute<EVisibility> SceneOnly = TAttribute<EVisibility>::CreateLambda(
		[this]() { return IsSceneChunk() ? EVisibility::Visible : EVisibility::Collapsed; });
	const TAttribute<EVisibility> OtherOnly = TAttribute<EVisibility>::CreateLambda(
		[this]() { return IsSceneChunk() ? EVisibility::Collapsed : EVisibility::Visible; });

	// clang-format off
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(FMargin(16.0f, 14.0f, 16.0f, 14.0f))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 10.0f)
			[
				SNew(STextBlock)
				.Text(FText::FromString(FString::Printf(TEXT("截图上传 - Chunk %s"), *ChunkId)))
				.Font(Font(TEXT("Bold"), 16))
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					SNew(SBox)
					.WidthOverride(560.0f)
					.HeightOverride(540.0f)
					[
						SNew(SBorder)
						.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
						.BorderBackgroundColor(FLinearColor(0.01f, 0.01f, 0.01f, 1.0f))
						[
							SNew(SOverlay)
							+ SOverlay::Slot()
							.HAlign(HAlign_Center)
							.VAlign(VAlign_Center)
							[
								SNew(SImage)
								.Image(PreviewBrush.Get())
							]
							+ SOverlay::Slot()
							.HAlign(HAlign_Center)
							.VAlign(VAlign_Center)
							[
								SNew(STextBlock)
								.Text(LOCTEXT("PreviewPlaceholder", "截图预览区\n截屏后显示, 或点右侧服务器图片预览"))
								.Font(Font(TEXT("Regular"), 12))
								.ColorAndOpacity(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f))
								.Margin(FMargin(12.0f))
								.Visibility_Lambda([this]() { return bHasPreview ? EVisibility::Collapsed : EVisibility::Visible; })
							]
						]
					]
				]
				+ SHorizontalBox::Slot()
				.FillWidth(1.0f)
				.Padding(16.0f, 0.0f, 0.0f, 0.0f)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 8.0f)
					[
						SNew(STextBlock)
						.Text(FText::FromString(FString::Printf(TEXT("Chunk: %s"), *ChunkId)))
						.Font(Font(TEXT("Bold"), 14))
						.ColorAndOpacity(FLinearColor(0.9f, 0.9f, 0.9f, 1.0f))
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 10.0f)
					[
						SNew(SCheckBox)
						.ToolTipText(LOCTEXT("PortraitTip", "勾选=竖屏(9:16): 取摄像机中间竖条画面, 舍弃左右(黑边/多余画面)"))
						.IsChecked_Lambda([this]() { return bPortrait ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; })
						.OnCheckStateChanged(this, &SVandelShotWindow::OnPortraitChanged)
						[
							SNew(STextBlock)
							.Text(LOCTEXT("PortraitLabel", "竖屏截图(9:16)"))
							.Font(Font(TEXT("Regular"), 12))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 6.0f)
					[
						SNew(SBox)
						.Visibility(OtherOnly)
						[
							MakeLabel(LOCTEXT("CategoryLabel", "分类:"))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 10.0f)
					[
						SAssignNew(CategoryBox, SBox)
						.Visibility(OtherOnly)
						[
							BuildCategoryRow()
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 6.0f)
					[
						SNew(SBox)
						.Visibility(SceneOnly)
						[
							MakeLabel(LOCTEXT("SceneRowLabel", "行名称(截图文件名):"))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 10.0f)
					[
						SNew(SComboBox<TSharedPtr<FString>>)
						.Visibility(SceneOnly)
						.OptionsSource(&SceneRows)
						.OnGenerateWidget(this, &SVandelShotWindow::MakeSceneRowWidget)
						.OnSelectionChanged(this, &SVandelShotWindow::OnSceneRowSelected)
						.ContentPadding(FMargin(6.0f, 3.0f, 6.0f, 3.0f))
						[
							SNew(STextBlock)
							.Text(this, &SVandelShotWindow::GetSceneRowText)
							.Font(Font(TEXT("Regular"), 12))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 6.0f)
					[
						SNew(SBox)
						.Visibility(SceneOnly)
						[
							MakeLabel(LOCTEXT("SceneDescLabel", "说明(启动器上按行显示):"))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 10.0f)
					[
						SNew(SBox)
						.Visibility(SceneOnly)
						.MinDesiredHeight(88.0f)
						[
							SAssignNew(SceneDescBox, SMultiLineEditableTextBox)
							.Font(Font(TEXT("Regular"), 12))
							.HintText(LOCTEXT("SceneDescHint", "一行一个, 例如:\n1-古风亭子\n2-古风蓝色亭子"))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 6.0f)
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						[
							MakeLabel(LOCTEXT("NameLabel", "名称:"))
						]
						+ SHorizontalBox::Slot()
						.FillWidth(1.0f)
						.VAlign(VAlign_Center)
						[
							SNew(SSpacer)
						]
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						[
							MakeLabel(LOCTEXT("FileNameColon", "文件名:"))
						]
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						.Padding(6.0f, 0.0f, 0.0f, 0.0f)
						[
							SAssignNew(FileNamePreview, STextBlock)
							.Tag(TEXT("VandelShotFileName"))
							.Font(Font(TEXT("Bold"), 12))
							.ColorAndOpacity(FLinearColor(0.35f, 0.8f, 0.45f, 1.0f))
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 10.0f)
					[
						SAssignNew(NameBox, SEditableTextBox)
						.HintText(LOCTEXT("NameHint", "输入名称, 如: 前发"))
						.OnTextChanged(this, &SVandelShotWindow::OnNameChanged)
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 10.0f)
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot()
						.FillWidth(1.0f)
						[
							SNew(SButton)
							.HAlign(HAlign_Center)
							.ContentPadding(FMargin(6.0f, 5.0f))
							.Text(LOCTEXT("CaptureBtn", "截屏"))
							.ToolTipText(LOCTEXT("CaptureTip", "截屏当前活动视口 (PIE 或关卡视口)"))
							.OnClicked(this, &SVandelShotWindow::OnCaptureClicked)
						]
						+ SHorizontalBox::Slot()
						.FillWidth(1.0f)
						.Padding(6.0f, 0.0f, 0.0f, 0.0f)
						[
							SNew(SButton)
							.HAlign(HAlign_Center)
							.ContentPadding(FMargin(6.0f, 5.0f))
							.Text(LOCTEXT("UploadBtn", "上传服务器"))
							.ToolTipText(LOCTEXT("UploadTip", "上传原图到服务器 pic 目录"))
							.IsEnabled_Lambda([this]() { return bHasPreview; })
							.OnClicked(this, &SVandelShotWindow::OnUploadClicked)
						]
						+ SHorizontalBox::Slot()
						.FillWidth(1.0f)
						.Padding(6.0f, 0.0f, 0.0f, 0.0f)
						[
							SNew(SButton)
							.HAlign(HAlign_Center)
							.ContentPadding(FMargin(6.0f, 5.0f))
							.Text(LOCTEXT("OpenShotFolderBtn", "打开截图"))
							.ToolTipText(LOCTEXT("OpenShotFolderTip", "打开本地截图文件夹(截图会以 时间命名保存)"))
							.OnClicked(this, &SVandelShotWindow::OnOpenShotFolder)
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 2.0f, 0.0f, 4.0f)
					[
						SNew(STextBlock)
						.Text(LOCTEXT("ServerListLabel", "服务器图片 (点条目左侧预览, 可删除):"))
						.Font(Font(TEXT("Regular"), 11))
						.ColorAndOpacity(LabelColor)
					]
					+ SVerticalBox::Slot()
					.FillHeight(1.0f)
					[
						SNew(SBorder)
						.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
						.BorderBackgroundColor(FLinearColor(0.03f, 0.03f, 0.03f, 1.0f))
						.Padding(FMargin(8.0f, 6.0f, 8.0f, 6.0f))
						[
							SNew(SScrollBox)
							+ SScrollBox::Slot()
							[
								SAssignNew(ServerListBox, SVerticalBox)
							]
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 8.0f, 0.0f, 0.0f)
					[
						SAssignNew(StatusText, STextBlock)
						.Tag(TEXT("VandelWindowStatus"))
						.Font(Font(TEXT("Regular"), 11))
						.AutoWrapText(true)
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 10.0f, 0.0f, 0.0f)
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot()
						.AutoWidth()
						[
							MakeIconButton(LOCTEXT("ShotViewIconsBtn", "查看图标"),
								LOCTEXT("ShotViewIconsTip", "查看图标：打开工程的 Content/Movies —— 看生成的图标、或手删"),
								FLinearColor(0.25f, 0.3f, 0.35f, 1.0f), OnOpenIconFolder)
						]
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.Padding(8.0f, 0.0f, 0.0f, 0.0f)
						[
							SNew(SBox)
							.Visibility_Lambda([this]()
							{
								// The upload button depends on the chunk id, while the button
								// before it that opens the icon folder is shown for every chunk.
								return FVandelIconTools::IsIconChunk(ChunkId) ? EVisibility::Visible : EVisibility::Collapsed;
							})
							[
								MakeIconButton(LOCTEXT("ShotUploadIconsBtn", "上传图标"),
									LOCTEXT("ShotUploadIconsTip", "上传图标：把 Content/Movies 里的图片全部传到服务器 icon/<chunkId>/"),
									FLinearColor(0.42f, 0.33f, 0.16f, 1.0f), OnUploadIcons)
							]
						]
					]
				]
			]
		]
	];
	// clang-format on
	UpdateFilenamePreview();
	// Has to follow the layout: it returns at once without ServerListBox, and reports a rejected
	// id or a missing login through StatusText.
	RefreshServerImages();
}

// The single way messages reach the status line; each one replaces the last, so when a handler
// sets several in a row, only the final one stays readable.
void SVandelShotWindow::SetStatus(const FString& Text, const FLinearColor& Color)
{
	// Without the text block there is nowhere to show a message, so it is dropped.
	if (!StatusText.IsValid())
	{
		return;
	}
	StatusText->SetText(FText::FromString(Text));
	StatusText->SetColorAndOpacity(Color);
}

// Handlers that turn the id into a folder or request call this first and stop on false; the
// message is already shown, so they add none. IsShotDownloaded makes the same test without a
// message, because widgets call it repeatedly and it would keep overwriting the status.
bool SVandelShotWindow::CheckChunkId()
{
	// The id names the shots folder, the DataTable's package and the server's picture folder.
	if (FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		return true;
	}
	SetStatus(FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId), VandelShotStyle::Error);
	return false;
}

// Makes one button per category. Construct uses it for the first row, and OnCategoryClicked calls
// it again to replace the content of CategoryBox.
TSharedRef<SWidget> SVandelShotWindow::BuildCategoryRow()
{
	const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	for (const FString& Category : Categories)
	{
		// clang-format off
		Row->AddSlot()
		.AutoWidth()
		.Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			SNew(SButton)
			.ContentPadding(FMargin(16.0f, 5.0f, 16.0f, 5.0f))
			.ToolTipText(FText::FromString(FString::Printf(TEXT("分类: %s"), *Category)))
			.ButtonColorAndOpacity_Lambda([this, Category]()
			{
				// Category is copied into the lambda because the loop's reference is gone when
				// Slate asks for the colour. CurrentCategory is read at that moment, so the
				// highlight follows the latest click.
				return Category.Equals(CurrentCategory, ESearchCase::IgnoreCase) ? SelectedCategoryColor
																				  : FLinearColor::White;
			})
			.OnClicked(this, &SVandelShotWindow::OnCategoryClicked, Category)
			[
				SNew(STextBlock)
				.Text(FText::FromString(Category))
				.Font(Font(TEXT("Bold"), 13))
			]
		];
		// clang-format on
	}
	return Row;
}

FReply SVandelShotWindow::OnCategoryClicked(FString Category)
{
	// Must come first: saving the preferences, colouring the buttons and building the file name
	// below all read CurrentCategory.
	CurrentCategory = Category;
	SaveUiPrefs();
	if (CategoryBox.IsValid())
	{
		CategoryBox->SetContent(BuildCategoryRow());
	}
	UpdateFilenamePreview();
	return FReply::Handled();
}

void SVandelShotWindow::OnPortraitChanged(ECheckBoxState NewState)
{
	// Affects the next capture only. The picture already in memory keeps its shape, which is why
	// the status asks for a new capture. Any state other than checked means landscape.
	bPortrait = NewState == ECheckBoxState::Checked;
	SaveUiPrefs();
	SetStatus(bPortrait ? TEXT("竖屏模式: 截取中央 9:16 竖幅, 裁掉左右画面。请重新点\"截屏\"。")
						: TEXT("横屏模式。请重新点\"截屏\"。"),
		VandelShotStyle::Working);
}

// Reads what SaveUiPrefs wrote: the category on the first line and the orientation on the second.
// For example, "衣服" followed by "1" selects 衣服 and portrait mode. Each line is handled separately,
// so a file with just one line still restores the category.
void SVandelShotWindow::LoadUiPrefs()
{
	FString Text;
	// No readable file, as on first use, is no error: the first category and landscape stay in
	// force.
	if (!FFileHelper::LoadFileToString(Text, *PrefsPath()))
	{
		return;
	}
	TArray<FString> Lines;
	// The true drops empty lines, so the indexes below count only lines with text; a blank line
	// ahead of the category does no harm.
	Text.ParseIntoArrayLines(Lines, true);
	if (Lines.Num() >= 1)
	{
		for (const FString& Category : Categories)
		{
			if (Lines[0].Equals(Category, ESearchCase::IgnoreCase))
			{
				// Takes the text from the list instead of the file, so CurrentCategory is always
				// one of the buttons. An unknown text matches nothing and leaves the default.
				CurrentCategory = Category;
				break;
			}
		}
	}
	if (Lines.Num() >= 2)
	{
		// Only "1" means portrait; any other text, damaged or not, gives landscape.
		bPortrait = Lines[1].Equals(TEXT("1"), ESearchCase::IgnoreCase);
	}
}

void SVandelShotWindow::SaveUiPrefs()
{
	// The line order has to match LoadUiPrefs. 脸 in landscape is stored as "脸", a line break, "0"
	// and a final line break.
	VandelFileReplace::ReplaceWithText(PrefsPath(),
		CurrentCategory + TEXT("\n") + (bPortrait ? TEXT("1") : TEXT("0")) + TEXT("\n"));
}

FReply SVandelShotWindow::OnOpenShotFolder()
{
	if (!CheckChunkId())
	{
		return FReply::Handled();
	}
	const FString Folder = VandelShotStyle::ShotsDir(ChunkId);
	// Creates missing parent folders as well, so the button also works before the first capture or
	// download has made the folder.
	IFileManager::Get().MakeDirectory(*Folder, true);
	// Engine paths may be relative to the engine's own base directory, which another process does
	// not share, and Explorer expects backslashes. The path is therefore made absolute before its
	// separators are swapped.
	const FString FullPath = FPaths::ConvertRelativePathToFull(Folder).Replace(TEXT("/"), TEXT("\\"));
	// One argument, quoted as the browser's command line splits it; no command interpreter reads it.
	FProcHandle Browser = FPlatformProcess::CreateProc(TEXT("explorer.exe"),
		*FString::Printf(TEXT("\"%s\""), *FullPath), true, false, false, nullptr, 0, nullptr, nullptr);
	if (Browser.IsValid())
	{
		// Releases only this process's handle; the Explorer window stays open. Without it, each
		// click would leave a handle open.
		FPlatformProcess::CloseProc(Browser);
	}
	return FReply::Handled();
}

FReply SVandelShotWindow::OnCaptureClicked()
{
	// The result can be dropped, because CaptureScreenshot reports success and every failure in
	// the status line itself.
	CaptureScreenshot();
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
