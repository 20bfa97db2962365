/*
 * Checks, starts and reports the backup jobs of one chunk. Construct builds the widgets and asks
 * for the first list. A new backup passes the local checks in OnBackupClicked, then a fresh server
 * list in OnNameChecked, and only then starts. Backups and downloads share the progress bar and
 * end in OnBackupDone, which lists again. The bar, the job buttons and the row colours poll the
 * members, so changing a member is enough to update them.
 */
#include "Saves/SVandelBackupWindow.h"

#include "Framework/Application/SlateApplication.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "VandelUploader.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelBackupWindow"

namespace
{
	// The first four values equal those in VandelPanelColors, but they are separate constants: a
	// change there does not reach this window.
	const FLinearColor WarningColor(1.0f, 0.65f, 0.2f, 1.0f);
	const FLinearColor ErrorColor(1.0f, 0.35f, 0.35f, 1.0f);
	const FLinearColor SuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor WorkingColor(0.9f, 0.9f, 0.3f, 1.0f);
	const FLinearColor ProgressColor(0.3f, 0.6f, 0.9f, 1.0f);
	const FLinearColor PlaceholderColor(0.6f, 0.6f, 0.6f, 1.0f);
	const FLinearColor SelectedTint(0.15f, 0.55f, 0.25f, 1.0f);
	const FMargin ButtonPadding(20.0f, 5.0f, 20.0f, 5.0f);

	FString InvalidChunkIdText(const FString& ChunkId)
	{
		return FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId);
	}
}

void SVandelBackupWindow::Construct(const FArguments& InArgs)
{
	// Both members must be set before the layout is built and the list requested, since each uses
	// them. The server address is read once and stays the same while the window lives.
	ChunkId = InArgs._ChunkId;
	ServerUrl = FVandelLogin::GetSession().ServerUrl;
	// For chunk 4002 the box starts with 4002_名称_ followed by the local date as eight digits; the
	// middle part is there to be replaced.
	const FString DefaultName =
		FString::Printf(TEXT("%s_%s_%s"), *ChunkId, TEXT("名称"), *FDateTime::Now().ToString(TEXT("%Y%m%d")));
	// Polled by the button, so nothing has to enable it again when a job ends. bCheckingName
	// covers the time between the click and the call that starts the backup, when only the name
	// list has been requested.
	const TAttribute<bool> CanStartJob =
		TAttribute<bool>::CreateLambda([this]() { return !FVandelUploader::IsBackupBusy() && !bCheckingName; });
	const TAttribute<bool> CanDownload = TAttribute<bool>::CreateLambda(
		[this]() { return !SelectedBackup.IsEmpty() && !FVandelUploader::IsBackupBusy(); });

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
				.Text(FText::FromString(FString::Printf(TEXT("备份资产 - Chunk %s"), *ChunkId)))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 16))
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 6.0f)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("BackupNameLabel", "备份名称:"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 10.0f)
			[
				SAssignNew(NameBox, SEditableTextBox)
				.Text(FText::FromString(DefaultName))
				.HintText(LOCTEXT("BackupNameHint", "chunkid_名称_日期, 如 4002_正式版_20260824"))
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 12.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					MakeButton(LOCTEXT("BackupBtn", "备份当前文件夹"), &SVandelBackupWindow::OnBackupClicked, CanStartJob)
				]
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.Padding(8.0f, 0.0f, 0.0f, 0.0f)
				[
					MakeButton(LOCTEXT("RefreshBtn", "刷新备份列表"), &SVandelBackupWindow::OnRefreshClicked, true)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 6.0f)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("BackupListLabel", "已有备份 (点选后下载):"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SNew(SScrollBox)
				+ SScrollBox::Slot()
				[
					SAssignNew(BackupListBox, SWrapBox)
					.UseAllottedSize(true)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 10.0f, 0.0f, 0.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.Padding(0.0f, 0.0f, 8.0f, 0.0f)
				[
					MakeButton(LOCTEXT("DownloadBackupBtn", "下载备份"), &SVandelBackupWindow::OnDownloadClicked, CanDownload)
				]
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					MakeButton(LOCTEXT("CloseBtn", "关闭"), &SVandelBackupWindow::OnCloseClicked, true)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 8.0f, 0.0f, 0.0f)
			[
				SNew(SBox)
				.HeightOverride(6.0f)
				[
					SNew(SProgressBar)
					.Percent_Lambda([this]() { return TOptional<float>(Progress); })
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 6.0f, 0.0f, 0.0f)
			[
				SAssignNew(StatusText, STextBlock)
				.Tag(TEXT("VandelWindowStatus"))
				.AutoWrapText(true)
			]
		]
	];
	// clang-format on
	RefreshBackupList();
}

// A plain true passed as IsEnabled becomes a constant attribute, while an attribute made from a
// lambda is asked again as the button updates. The handler is bound weakly to this widget.
TSharedRef<SWidget> SVandelBackupWindow::MakeButton(const FText& Label, FReply (SVandelBackupWindow::*Handler)(),
	TAttribute<bool> IsEnabled)
{
	// clang-format off
	return SNew(SButton)
		.ContentPadding(ButtonPadding)
		.Text(Label)
		.IsEnabled(MoveTemp(IsEnabled))
		.OnClicked(this, Handler);
	// clang-format on
}

// The checks that need no server run first, each ending with its own status text. The backup
// itself is not started here but in OnNameChecked, once the name list has come back.
FReply SVandelBackupWindow::OnBackupClicked()
{
	if (bCheckingName)
	{
		return FReply::Handled();
	}
	// The id names the folder that is read and the backups that are listed, so one that is no plain id is refused first.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		SetStatus(InvalidChunkIdText(ChunkId), ErrorColor);
		return FReply::Handled();
	}
	if (!FPaths::DirectoryExists(FVandelChunkTools::ChunkDiskDir(ChunkId)))
	{
		SetStatus(TEXT("本地没有该 Chunk 的文件夹，无法备份；可以点选已有备份后下载。"), WarningColor);
		return FReply::Handled();
	}
	// Trimming comes before the empty test, so a name made of spaces counts as missing.
	FString Name = NameBox->GetText().ToString().TrimStartAndEnd();
	if (Name.IsEmpty())
	{
		SetStatus(TEXT("请填写备份名称"), WarningColor);
		return FReply::Handled();
	}
	// Every new backup name starts with the chunk id and an underscore. For chunk 4002, "test"
	// becomes "4002_test" and "4002_test" stays as it is, but "40021_x" becomes "4002_40021_x",
	// because the underscore is part of the comparison. The name check below runs on the finished
	// name.
	const FString Prefix = ChunkId + TEXT("_");
	if (!Name.StartsWith(Prefix, ESearchCase::IgnoreCase))
	{
		Name = Prefix + Name;
	}
	// A name that is not one folder name could be backed up but never restored.
	if (!FVandelSafeName::IsSafeFileName(Name))
	{
		SetStatus(FString::Printf(TEXT("备份名称不合法: %s"), *Name), WarningColor);
		return FReply::Handled();
	}
	// Must be set before the request: the answer can arrive inside ListBackups, and OnNameChecked
	// clears the flag. Set afterwards, it would stay true and block the button.
	bCheckingName = true;
	// The answer may come after the window has closed, so the callback holds it weakly. The name
	// is captured as it was checked; later edits in the text box do not change the running
	// request.
	const TWeakPtr<SVandelBackupWindow> WeakThis = SharedThis(this);
	FVandelUploader::ListBackups(ChunkId, ServerUrl, FString(), [WeakThis, Name](bool bOk, const TArray<FString>& Names)
	{
		if (const TSharedPtr<SVandelBackupWindow> This = WeakThis.Pin())
		{
			This->OnNameChecked(bOk, Names, Name);
		}
	});
	return FReply::Handled();
}

void SVandelBackupWindow::OnNameChecked(bool bOk, const TArray<FString>& Names, const FString& Name)
{
	// Cleared before any return, so a failed check or a taken name lets the user try again.
	bCheckingName = false;
	// Without the list nobody can tell whether the name is taken, so a failed request refuses the
	// backup.
	if (!bOk)
	{
		SetStatus(TEXT("无法获取备份列表，请检查网络/Cookie"), ErrorColor);
		return;
	}
	Backups = Names;
	// Names that differ only in case count as the same: "4002_A" is refused when "4002_a" exists.
	if (Names.ContainsByPredicate(
			[&Name](const FString& Existing) { return Existing.Equals(Name, ESearchCase::IgnoreCase); }))
	{
		SetStatus(FString::Printf(TEXT("备份名称已存在，不能覆盖: %s\n请换个名称"), *Name), ErrorColor);
		return;
	}
	// The bar and the status are set before the job is handed over, so that a callback made inside
	// the call is not overwritten by the starting text.
	Progress = 0.0f;
	SetStatus(FString::Printf(TEXT("正在备份到 %s ..."), *Name), WorkingColor);
	FVandelUploader::BackupChunkUAssets(ChunkId, Name, ServerUrl, FString(),
		FOnVandelTransferDone::CreateSP(this, &SVandelBackupWindow::OnBackupDone),
		FOnVandelTransferProgress::CreateSP(this, &SVandelBackupWindow::OnBackupProgress));
}

FReply SVandelBackupWindow::OnRefreshClicked()
{
	RefreshBackupList();
	return FReply::Handled();
}

FReply SVandelBackupWindow::OnDownloadClicked()
{
	// The button is already disabled without a selection; the handler repeats the test because the
	// empty name would otherwise go to the uploader.
	if (SelectedBackup.IsEmpty())
	{
		SetStatus(TEXT("请先选择一个备份"), WarningColor);
		return FReply::Handled();
	}
	// Set before the call for the same reason as in OnNameChecked: the job's own reports must come
	// last.
	Progress = 0.0f;
	SetStatus(FString::Printf(TEXT("正在下载备份 %s ..."), *SelectedBackup), WorkingColor);
	FVandelUploader::DownloadBackup(SelectedBackup, ServerUrl, FString(),
		FOnVandelTransferDone::CreateSP(this, &SVandelBackupWindow::OnBackupDone),
		FOnVandelTransferProgress::CreateSP(this, &SVandelBackupWindow::OnBackupProgress));
	return FReply::Handled();
}

FReply SVandelBackupWindow::OnCloseClicked()
{
	// A request, so that the host window's close guard decides.
	if (const TSharedPtr<SWindow> Window = FSlateApplication::Get().FindWidgetWindow(AsShared()))
	{
		Window->RequestDestroyWindow();
	}
	return FReply::Handled();
}

// Ends both a backup and a download. The bar goes to full on success and back to zero on failure.
// The new listing leaves the message standing unless the listing itself fails, which puts its own
// error in its place.
void SVandelBackupWindow::OnBackupDone(bool bOk, const FString& Subject, const FString& Message)
{
	Progress = bOk ? 1.0f : 0.0f;
	SetStatus(Message, bOk ? SuccessColor : ErrorColor);
	RefreshBackupList();
}

// Type and Subject are not looked at, so both kinds of job drive the same bar. Fraction goes
// straight to the progress bar, which expects 0 to 1.
void SVandelBackupWindow::OnBackupProgress(EVandelTransferType Type, const FString& Subject, float Fraction,
	const FString& Text)
{
	Progress = Fraction;
	SetStatus(Text, ProgressColor);
}

// Shows a loading line and asks for the names; ShowBackupList then replaces that line. It runs
// when the window opens, on the refresh button, after each finished job and on each click on a
// backup.
void SVandelBackupWindow::RefreshBackupList()
{
	if (!BackupListBox.IsValid())
	{
		return;
	}
	BackupListBox->ClearChildren();
	// An id that is refused leaves the list empty and sends no request.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		SetStatus(InvalidChunkIdText(ChunkId), ErrorColor);
		return;
	}
	// clang-format off
	BackupListBox->AddSlot()
	.Padding(2.0f)
	[
		SNew(STextBlock)
		.Text(LOCTEXT("LoadingBackups", "正在获取备份列表..."))
		.ColorAndOpacity(PlaceholderColor)
	];
	// clang-format on
	// Without a cookie the answer comes before ListBackups returns, so everything below may run inside this call.
	const TWeakPtr<SVandelBackupWindow> WeakThis = SharedThis(this);
	FVandelUploader::ListBackups(ChunkId, ServerUrl, FString(), [WeakThis](bool bOk, const TArray<FString>& Names)
	{
		if (const TSharedPtr<SVandelBackupWindow> This = WeakThis.Pin())
		{
			This->ShowBackupList(bOk, Names);
		}
	});
}

void SVandelBackupWindow::ShowBackupList(bool bOk, const TArray<FString>& Names)
{
	// Clearing again removes the loading line, and when two requests overlap, the second answer
	// replaces the first one's rows instead of adding to them.
	BackupListBox->ClearChildren();
	if (!bOk)
	{
		SetStatus(TEXT("获取备份列表失败"), ErrorColor);
		return;
	}
	Backups = Names;
	if (Names.IsEmpty())
	{
		// clang-format off
		BackupListBox->AddSlot()
		.Padding(2.0f)
		[
			SNew(STextBlock)
			.Text(LOCTEXT("NoBackups", "（暂无备份）"))
			.ColorAndOpacity(PlaceholderColor)
		];
		// clang-format on
		return;
	}
	// SelectedBackup is not touched by a new listing. The rows compare their name with it, so the
	// chosen backup is highlighted again after the rebuild. Each row captures its own copy of the
	// name, because the array belongs to the caller.
	for (const FString& Name : Names)
	{
		// clang-format off
		BackupListBox->AddSlot()
		.Padding(2.0f)
		[
			SNew(SButton)
			.ContentPadding(FMargin(10.0f, 4.0f, 10.0f, 4.0f))
			.ToolTipText(FText::FromString(Name))
			.ButtonColorAndOpacity_Lambda([this, Name]() { return SelectedBackup.Equals(Name, ESearchCase::IgnoreCase) ? SelectedTint : FLinearColor::White; })
			.OnClicked_Lambda([this, Name]()
			{
				// Stored before the refresh, which takes this very button out of the list; the
				// captured name must not be needed after that.
				SelectedBackup = Name;
				RefreshBackupList();
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Text(FText::FromString(Name))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 11))
			]
		];
		// clang-format on
	}
}

// Does nothing until the layout has created the text block, which is why Construct asks for the
// list last.
void SVandelBackupWindow::SetStatus(const FString& Text, const FLinearColor& Color)
{
	if (!StatusText.IsValid())
	{
		return;
	}
	StatusText->SetText(FText::FromString(Text));
	StatusText->SetColorAndOpacity(Color);
}

#undef LOCTEXT_NAMESPACE
