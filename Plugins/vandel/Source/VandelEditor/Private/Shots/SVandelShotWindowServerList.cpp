// The screenshot window's list of the chunk's pictures on the server: preview, download and delete.
#include "Shots/SVandelShotWindow.h"

#include "HAL/FileManager.h"
#include "ImageCore.h"
#include "Images/VandelImageDecode.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialog.h"
#include "Shots/VandelShotClient.h"
#include "Shots/VandelShotStyle.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelLogin.h"
#include "VandelFileReplace.h"
#include "VandelSafeName.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// Shared with the window's main source file, so keys here must not repeat one from there with a
// different text.
#define LOCTEXT_NAMESPACE "SVandelShotWindow"

namespace
{
	const FLinearColor ListTextColor(0.6f, 0.6f, 0.6f, 1.0f);
	const FLinearColor ListErrorColor(1.0f, 0.4f, 0.4f, 1.0f);
	// Used for the names of unselected rows and for the status that says a local copy already
	// exists.
	const FLinearColor AlreadyThereColor(0.6f, 0.8f, 1.0f, 1.0f);
	// Row backgrounds are tints over a white brush: 0.45 alpha makes the selected row stand out,
	// while 0.02 leaves the others almost invisible.
	const FLinearColor SelectedRowColor(0.16f, 0.45f, 0.75f, 0.45f);
	const FLinearColor RowColor(1.0f, 1.0f, 1.0f, 0.02f);

	FSlateFontInfo ListFont()
	{
		return FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 11);
	}

	TSharedRef<SWidget> MakeListText(const FText& Text, const FLinearColor& Color)
	{
		// clang-format off
		return SNew(STextBlock)
			.Text(Text)
			.Font(ListFont())
			.ColorAndOpacity(Color);
		// clang-format on
	}

	/** The name a server picture is kept under locally: the text after its last "/" or "\". */
	FString LocalShotName(const FString& FileName)
	{
		int32 Slash = INDEX_NONE;
		int32 Backslash = INDEX_NONE;
		FileName.FindLastChar(TEXT('/'), Slash);
		FileName.FindLastChar(TEXT('\\'), Backslash);
		// FindLastChar yields INDEX_NONE, which is -1, for a separator that does not occur. With
		// neither present, Mid starts at -1 + 1 = 0 and keeps the whole name. In "a/b\c.png" the
		// separators sit at 1 and 3, so Mid(4) gives "c.png". A name that ends in a separator
		// gives an empty text.
		return FileName.Mid(FMath::Max(Slash, Backslash) + 1);
	}

	// Windows reserves these names in every folder and with any extension, so a file called
	// "nul.png" would address the device instead of the disk.
	bool IsWindowsDeviceName(const FString& Name)
	{
		static const TCHAR* const DeviceNames[] = {TEXT("CON"), TEXT("PRN"), TEXT("AUX"), TEXT("NUL"), TEXT("COM1"),
			TEXT("COM2"), TEXT("COM3"), TEXT("COM4"), TEXT("COM5"), TEXT("COM6"), TEXT("COM7"), TEXT("COM8"),
			TEXT("COM9"), TEXT("LPT1"), TEXT("LPT2"), TEXT("LPT3"), TEXT("LPT4"), TEXT("LPT5"), TEXT("LPT6"),
			TEXT("LPT7"), TEXT("LPT8"), TEXT("LPT9")};
		FString Stem = Name;
		int32 Dot = INDEX_NONE;
		// Cuts at the first dot, not the last, because everything after it is ignored for a
		// device: "con.tar.png" has to become "con".
		if (Stem.FindChar(TEXT('.'), Dot))
		{
			Stem.LeftInline(Dot);
		}
		// Windows also ignores spaces after the name, so "con .png" is reduced to "con" before the
		// comparison.
		Stem.TrimEndInline();
		for (const TCHAR* const Device : DeviceNames)
		{
			if (Stem.Equals(Device, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	/** Whether the server name's local copy stays a plain file inside the shots folder on every platform. */
	bool IsSafeLocalShotName(const FString& FileName)
	{
		// Tests the shortened name, since that is the part joined to the shots folder; folders in
		// the server's name never reach the disk.
		const FString Name = LocalShotName(FileName);
		return FVandelSafeName::IsSafeFileName(Name) && !IsWindowsDeviceName(Name);
	}
}

// Fills the list in two steps: a loading line now, then the rows or an error when the reply
// arrives. Construct calls it once, and downloads and deletions call it again after they finish.
void SVandelShotWindow::RefreshServerImages()
{
	if (!ServerListBox.IsValid())
	{
		return;
	}
	// Cleared before the id is checked, so a rejected id does not leave rows from an earlier reply
	// on screen.
	ServerListBox->ClearChildren();
	// The id names the server's picture folder in the request.
	if (!CheckChunkId())
	{
		return;
	}
	// clang-format off
	ServerListBox->AddSlot()
	.AutoHeight()
	[
		MakeListText(LOCTEXT("LoadingServerImages", "正在获取服务器图片..."), ListTextColor)
	];
	// clang-format on
	if (!FVandelLogin::EnsureCookie())
	{
		SetStatus(TEXT("Cookie 未就绪，请重新登录"), VandelShotStyle::Error);
		return;
	}
	// The reply can arrive after the window has closed. A weak pointer lets it close in the
	// meantime, where a shared one would keep it alive until the reply.
	const TWeakPtr<SVandelShotWindow> WeakWindow = SharedThis(this);
	FVandelShotClient::ListScreenshots(FVandelLogin::GetSession().ServerUrl, FVandelLogin::GetCookieHeader(), ChunkId,
		[WeakWindow](bool bOk, const TArray<FString>& Files, const FString& Error)
	{
		const TSharedPtr<SVandelShotWindow> Window = WeakWindow.Pin();
		if (!Window.IsValid() || !Window->ServerListBox.IsValid())
		{
			return;
		}
		// Removes the loading line in both outcomes. When two refreshes overlap, each reply starts
		// from an empty box, so rows are not doubled.
		Window->ServerListBox->ClearChildren();
		if (bOk)
		{
			// Assigned only on success; a failed request shows its error but leaves the names of
			// the last good reply in place.
			Window->ServerFiles = Files;
			Window->RebuildServerList();
			return;
		}
		// clang-format off
		Window->ServerListBox->AddSlot()
		.AutoHeight()
		[
			MakeListText(FText::FromString(Error.IsEmpty() ? FString(TEXT("获取列表失败")) : Error), ListErrorColor)
		];
		// clang-format on
	});
}

void SVandelShotWindow::RebuildServerList()
{
	if (!ServerListBox.IsValid())
	{
		return;
	}
	ServerListBox->ClearChildren();
	// An empty list is a normal answer for a chunk without pictures and gets a hint in place of
	// rows.
	if (ServerFiles.IsEmpty())
	{
		// clang-format off
		ServerListBox->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 4.0f, 0.0f, 4.0f)
		[
			MakeListText(LOCTEXT("NoServerImages", "（暂无图片，截屏后上传）"), ListTextColor)
		];
		// clang-format on
		return;
	}
	for (int32 Index = 0; Index < ServerFiles.Num(); ++Index)
	{
		// clang-format off
		ServerListBox->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 1.0f, 0.0f, 1.0f)
		[
			BuildServerListRow(ServerFiles[Index])
		];
		// clang-format on
		if (Index == ServerFiles.Num() - 1)
		{
			// Separators go between rows only: three files make three rows and two lines, five
			// slots in total.
			break;
		}
		// clang-format off
		ServerListBox->AddSlot()
		.AutoHeight()
		.Padding(4.0f, 0.0f, 4.0f, 0.0f)
		[
			SNew(SBox)
			.HeightOverride(1.0f)
			[
				SNew(SBorder)
				.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
				.BorderBackgroundColor(FLinearColor(1.0f, 1.0f, 1.0f, 0.08f))
			]
		];
		// clang-format on
	}
}

TSharedRef<SWidget> SVandelShotWindow::BuildServerListRow(const FString& FileName)
{
	// Both lambdas copy FileName, because the reference ends with this call while the row lives
	// on. Slate asks them again as it updates, so a click elsewhere moves the highlight without
	// rebuilding the list.
	const auto IsSelected = [this, FileName]() { return FileName.Equals(SelectedServerFile, ESearchCase::IgnoreCase); };
	// Looks at the disk when evaluated, so the button turns grey and reads 已下载 once the file
	// exists. It drives the button's enabled state, its text and its colour, which therefore
	// agree.
	const auto IsDownloaded = [this, FileName]() { return IsShotDownloaded(FileName); };
	// clang-format off
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
		.Padding(FMargin(4.0f, 3.0f, 4.0f, 3.0f))
		.BorderBackgroundColor_Lambda([IsSelected]() { return IsSelected() ? SelectedRowColor : RowColor; })
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			.VAlign(VAlign_Center)
			[
				SNew(SButton)
				.ButtonStyle(&FAppStyle::Get(), "NoBorder")
				.HAlign(HAlign_Left)
				.ContentPadding(FMargin(2.0f, 1.0f, 2.0f, 1.0f))
				.ToolTipText(FText::FromString(FString::Printf(TEXT("预览 %s"), *FileName)))
				.OnClicked(this, &SVandelShotWindow::OnServerImageClicked, FileName)
				[
					SNew(STextBlock)
					.Text(FText::FromString(FileName))
					.Font(ListFont())
					.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
					.ColorAndOpacity_Lambda([IsSelected]() { return IsSelected() ? FLinearColor::White : AlreadyThereColor; })
				]
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				SNew(SButton)
				.ContentPadding(FMargin(8.0f, 1.0f, 8.0f, 1.0f))
				.ToolTipText(FText::FromString(FString::Printf(TEXT("下载到本地 %s"), *FileName)))
				// A name that would leave the shots folder is never downloaded.
				.IsEnabled_Lambda([IsDownloaded, FileName]() { return IsSafeLocalShotName(FileName) && !IsDownloaded(); })
				.OnClicked(this, &SVandelShotWindow::OnDownloadServerImage, FileName)
				[
					SNew(STextBlock)
					.Font(ListFont())
					.Text_Lambda([IsDownloaded]()
					{
						return IsDownloaded() ? LOCTEXT("DownloadedBtn", "已下载") : LOCTEXT("DownloadBtn", "下载");
					})
					.ColorAndOpacity_Lambda([IsDownloaded]()
					{
						return IsDownloaded() ? FLinearColor(0.4f, 0.4f, 0.4f, 1.0f) : FLinearColor(0.3f, 0.9f, 0.6f, 1.0f);
					})
				]
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				SNew(SButton)
				.ContentPadding(FMargin(8.0f, 1.0f, 8.0f, 1.0f))
				.ToolTipText(FText::FromString(FString::Printf(TEXT("删除 %s"), *FileName)))
				.OnClicked(this, &SVandelShotWindow::OnDeleteServerImage, FileName)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("DeleteBtn", "删除"))
					.Font(ListFont())
					.ColorAndOpacity(ListErrorColor)
				]
			]
		];
	// clang-format on
}

bool SVandelShotWindow::IsShotDownloaded(const FString& FileName) const
{
	if (!FVandelSafeName::IsSafeChunkId(ChunkId) || !IsSafeLocalShotName(FileName))
	{
		return false;
	}
	// Only the name is compared: a local file of that name counts as downloaded whatever it
	// contains. Two server names that differ just in their folder part share one local copy.
	return FPaths::FileExists(FPaths::Combine(VandelShotStyle::ShotsDir(ChunkId), LocalShotName(FileName)));
}

FString SVandelShotWindow::ServerPicUrl(const FString& FileName) const
{
	FString Base = FVandelLogin::GetSession().ServerUrl;
	// Drops a slash at the end of the configured address, so the path appended next does not begin
	// with a double one.
	Base.RemoveFromEnd(TEXT("/"));
	// Id and file name are encoded separately, which keeps the slash between them a path
	// separator.
	return Base + TEXT("/Patching/webData/pic/") + FVandelShotClient::UrlEncode(ChunkId) + TEXT("/")
		+ FVandelShotClient::UrlEncode(FileName);
}

FReply SVandelShotWindow::OnServerImageClicked(FString FileName)
{
	// Set before the request, so the row lights up at once and stays marked even if loading fails.
	SelectedServerFile = FileName;
	SetStatus(FString::Printf(TEXT("正在加载 %s ..."), *FileName), VandelShotStyle::Working);
	FetchServerImage(FileName, FString::Printf(TEXT("加载 %s 失败"), *FileName),
		[FileName](SVandelShotWindow& Window, const TArray<uint8>& Bytes)
	{
		// The success text comes first on purpose: ShowImageBytes writes its own message when
		// decoding or texture creation fails, and that one must remain visible.
		Window.SetStatus(FString::Printf(TEXT("预览: %s"), *FileName), VandelShotStyle::Success);
		Window.ShowImageBytes(Bytes);
	});
	return FReply::Handled();
}

// The shared path of preview and download. OnImage runs at most once, with a live window and at
// least one byte; in the other cases it is not called, so callers must not rely on it for cleanup.
void SVandelShotWindow::FetchServerImage(const FString& FileName, const FString& FailureText,
	TFunction<void(SVandelShotWindow&, const TArray<uint8>&)> OnImage)
{
	const TWeakPtr<SVandelShotWindow> WeakWindow = SharedThis(this);
	FVandelShotClient::FetchImage(ServerPicUrl(FileName),
		[WeakWindow, FailureText, OnImage = MoveTemp(OnImage)](bool bOk, const TArray<uint8>& Bytes)
	{
		// The pinned pointer keeps the window alive until OnImage returns, so the callback gets a
		// reference and need not capture the window itself.
		const TSharedPtr<SVandelShotWindow> Window = WeakWindow.Pin();
		if (!Window.IsValid())
		{
			return;
		}
		// A successful reply without content is treated as a failure, so it neither reaches the
		// decoder nor leaves an empty file.
		if (!bOk || Bytes.IsEmpty())
		{
			Window->SetStatus(FailureText, VandelShotStyle::Error);
			return;
		}
		OnImage(*Window, Bytes);
	});
}

// Decodes and shows a fetched picture. It leaves PngBytes alone, which still hold the last
// capture.
void SVandelShotWindow::ShowImageBytes(const TArray<uint8>& Bytes)
{
	if (Bytes.IsEmpty())
	{
		return;
	}
	FImage Decoded;
	int64 Width = 0;
	int64 Height = 0;
	const FVandelImageDecode::EResult Result =
		FVandelImageDecode::Decode(Bytes.GetData(), Bytes.Num(), Decoded, Width, Height);
	// Handled apart from the other failures because the dimensions are known here and tell the
	// user why the picture was refused.
	if (Result == FVandelImageDecode::EResult::TooLarge)
	{
		SetStatus(FString::Printf(TEXT("图片过大 (%lld × %lld), 未解码"), Width, Height), VandelShotStyle::Error);
		return;
	}
	// Anything but Decoded stops here, since ShowPreview divides by the picture's width and
	// height.
	if (Result != FVandelImageDecode::EResult::Decoded)
	{
		SetStatus(TEXT("解码图片失败"), VandelShotStyle::Error);
		return;
	}
	if (!ShowPreview(Decoded))
	{
		SetStatus(TEXT("创建预览贴图失败"), VandelShotStyle::Error);
	}
}

FReply SVandelShotWindow::OnDownloadServerImage(FString FileName)
{
	if (!CheckChunkId())
	{
		return FReply::Handled();
	}
	// The button is already disabled for such names, but the handler tests again because the name
	// comes from the server and is about to become a path.
	if (!IsSafeLocalShotName(FileName))
	{
		SetStatus(FString::Printf(TEXT("下载失败: 非法文件名 %s"), *FileName), VandelShotStyle::Error);
		return FReply::Handled();
	}
	const FString Folder = VandelShotStyle::ShotsDir(ChunkId);
	const FString LocalPath = FPaths::Combine(Folder, LocalShotName(FileName));
	IFileManager::Get().MakeDirectory(*Folder, true);
	// An existing file is kept and nothing is fetched; to download again, the user has to delete
	// the local copy first.
	if (FPaths::FileExists(LocalPath))
	{
		SetStatus(FString::Printf(TEXT("已存在: %s"), *LocalPath), AlreadyThereColor);
		return FReply::Handled();
	}
	SetStatus(FString::Printf(TEXT("正在下载 %s ..."), *FileName), VandelShotStyle::Working);
	// The fetched bytes are stored unchanged, without decoding, so the local file matches what the
	// server sent.
	FetchServerImage(FileName, FString::Printf(TEXT("下载 %s 失败"), *FileName),
		[LocalPath](SVandelShotWindow& Window, const TArray<uint8>& Bytes)
	{
		// The writer saves to the temporary path it is handed, not to LocalPath, because a file at
		// LocalPath already counts as downloaded.
		const bool bSaved = VandelFileReplace::ReplaceFile(LocalPath,
			[&Bytes](const FString& TempFile) { return FFileHelper::SaveArrayToFile(Bytes, *TempFile); });
		Window.SetStatus(FString::Printf(bSaved ? TEXT("已下载: %s") : TEXT("保存失败: %s"), *LocalPath),
			bSaved ? VandelShotStyle::Success : VandelShotStyle::Error);
		Window.RefreshServerImages();
	});
	return FReply::Handled();
}

// Deletes the server's picture only after a confirmation and with a valid login; a copy in the
// local shots folder is not touched.
FReply SVandelShotWindow::OnDeleteServerImage(FString FileName)
{
	if (!CheckChunkId())
	{
		return FReply::Handled();
	}
	const FText Question = FText::FromString(
		FString::Printf(TEXT("确定删除服务器图片?\n\n%s\n(/Patching/webData/pic/%s/)"), *FileName, *ChunkId));
	// The dialog is modal, so nothing is sent before the answer. Closing it without choosing
	// counts as no.
	if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
	{
		return FReply::Handled();
	}
	if (!FVandelLogin::EnsureCookie())
	{
		SetStatus(TEXT("Cookie 未就绪，请重新登录"), VandelShotStyle::Error);
		return FReply::Handled();
	}
	const TWeakPtr<SVandelShotWindow> WeakWindow = SharedThis(this);
	// Sends the name exactly as the server listed it, including any folder part, rather than the
	// shortened local one.
	FVandelShotClient::DeleteScreenshot(FVandelLogin::GetSession().ServerUrl, FVandelLogin::GetCookieHeader(), ChunkId,
		FileName, [WeakWindow, FileName](bool bOk, const FString& Message)
	{
		const TSharedPtr<SVandelShotWindow> Window = WeakWindow.Pin();
		if (!Window.IsValid())
		{
			return;
		}
		Window->SetStatus(bOk ? FString::Printf(TEXT("已删除 %s"), *FileName) : Message,
			bOk ? VandelShotStyle::Success : VandelShotStyle::Error);
		// Runs after a failure too, so the list shows what the server really holds. A refresh
		// writes a status only when the id or login is refused, so the result above normally stays
		// visible.
		Window->RefreshServerImages();
	});
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
