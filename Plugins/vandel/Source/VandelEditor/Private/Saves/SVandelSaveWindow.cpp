/*
 * Shows the save files of one category in two columns, a local folder and a server scope, with
 * buttons on each row. Category, bLauncher and the scope combo decide what is listed; a change to
 * one of them calls RefreshLocal, RefreshServer or both. The local list is read at once, while the
 * server list arrives in a callback that is matched by a serial number. Rows carry an index into
 * LocalFiles or RemoteFiles, so an array and its rows must be renewed together. Labels and status
 * are polled from the members.
 */
#include "Saves/SVandelSaveWindow.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "MainWindow/VandelEditorWindows.h"
#include "Misc/Paths.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelIconLibrary.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelSaveWindow"

namespace
{
	struct FSaveCategory
	{
		// Used as the local folder name and as the category sent to the server; the label is for
		// display only.
		const TCHAR* Key;
		const TCHAR* Label;
	};

	// The category bar follows this order. A further entry gets its button, label and folder from
	// the table alone.
	const FSaveCategory SaveCategories[] = {
		{TEXT("light"), TEXT("灯光")},
		{TEXT("scene"), TEXT("场景")},
		{TEXT("camera"), TEXT("相机")},
		{TEXT("role"), TEXT("角色")},
	};

	// Also the scope that CurrentScopeId falls back to when nothing is selected.
	const TCHAR* const PublicScope = TEXT("public");
	const TCHAR* const LauncherLocation = TEXT("launcher");
	const FLinearColor RowTextColor(0.96f, 0.96f, 0.99f, 1.0f);

	FString LocationLabel(bool bLauncher)
	{
		return bLauncher ? TEXT("启动器存档") : TEXT("工程 Saved");
	}

	/** Empties a list; an empty one shows Placeholder instead of rows. */
	void ResetList(SVerticalBox& List, bool bEmpty, const TCHAR* Placeholder)
	{
		List.ClearChildren();
		if (bEmpty)
		{
			List.AddSlot().AutoHeight().Padding(2.0f)[SNew(STextBlock).Text(FText::FromString(Placeholder))];
		}
	}

	/** Adds a file's row, its name and size, to a list; the caller adds the row's buttons. */
	TSharedRef<SHorizontalBox> AddFileRow(SVerticalBox& List, const FString& Name, int64 SizeBytes)
	{
		// clang-format off
		const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			.VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.Text(FText::FromString(FString::Printf(TEXT("%s   (%lld KB)"), *Name, SizeBytes / 1024)))
				.ColorAndOpacity(RowTextColor)
			];
		// clang-format on
		List.AddSlot().AutoHeight().Padding(1.0f)[Row];
		// The row is already part of the list, so slots the caller adds to it appear there without
		// another step.
		return Row;
	}
}

// Weak, so that it does not keep a closed window alive.
TWeakPtr<SWindow> SVandelSaveWindow::StandaloneWindow;

void SVandelSaveWindow::Construct(const FArguments& InArgs)
{
	ServerUrl = FVandelLogin::GetServerUrl();
	ChunkId = InArgs._ChunkId;
	// The combo boxes keep a pointer to these arrays, so they have to be members and are filled
	// before the layout is built.
	LocationOptions = {MakeShared<FString>(TEXT("project")), MakeShared<FString>(LauncherLocation)};
	ScopeOptions = {MakeShared<FString>(PublicScope)};
	// The chunk id becomes part of the scope the server files are kept under, so one that is no plain id gets no scope.
	const bool bSafeChunkId = FVandelSafeName::IsSafeChunkId(ChunkId);
	// Chunk 4002 gives the two options "public" and "chunk/4002"; a refused id leaves only
	// "public".
	if (bSafeChunkId)
	{
		ScopeOptions.Add(MakeShared<FString>(TEXT("chunk/") + ChunkId));
	}

	// clang-format off
	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(8.0f, 6.0f)
		[
			SNew(SButton)
			.ContentPadding(FMargin(16.0f, 8.0f, 16.0f, 8.0f))
			.ToolTipText(LOCTEXT("CaptureTip", "打开弹窗: 命名 → 捕获 → 上传"))
			.OnClicked_Lambda([this]()
			{
				OpenCaptureWindow();
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Text(LOCTEXT("CaptureButton", "捕获场景灯光 → 存档"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 13))
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(6.0f, 2.0f)
		[
			MakeCategoryBar()
		]
		+ SVerticalBox::Slot()
		.FillHeight(1.0f)
		.Padding(8.0f, 6.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			.Padding(0.0f, 0.0f, 6.0f, 0.0f)
			[
				MakeListPanel(LOCTEXT("LocalTitle", "本地存档"), FLinearColor(0.95f, 0.92f, 0.88f, 1.0f), FLinearColor(0.1f, 0.07f, 0.05f, 0.96f), MakeLocationCombo(),
					SAssignNew(LocalBox, SVerticalBox))
			]
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			.Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				MakeListPanel(LOCTEXT("ServerTitle", "服务器存档"), FLinearColor(0.88f, 0.92f, 0.98f, 1.0f), FLinearColor(0.06f, 0.08f, 0.12f, 0.96f), MakeScopeCombo(),
					SAssignNew(RemoteBox, SVerticalBox))
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(8.0f, 4.0f)
		[
			SAssignNew(StatusText, STextBlock)
			.Tag(TEXT("VandelWindowStatus"))
			.Text_Lambda([this]() { return FText::FromString(Status); })
		]
	];
	// clang-format on

	if (ScopeCombo.IsValid() && !ScopeOptions.IsEmpty())
	{
		// Picks "public", the same scope as the fallback in CurrentScopeId, so the combo and the
		// first request agree.
		ScopeCombo->SetSelectedItem(ScopeOptions[0]);
	}
	// Both lists are filled after the layout, because the rebuild methods return without effect
	// while their boxes do not exist.
	RefreshLocal();
	RefreshServer();
	// Comes after the refreshes because RefreshLocal may write the status line too. An empty id is
	// not reported: the window can be opened without a chunk.
	if (!bSafeChunkId && !ChunkId.IsEmpty())
	{
		SetStatus(FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId));
	}
}

// Keeps at most one standalone window. When one is open it is brought to the front with the chunk
// it was opened for, and the ChunkId given here is not used.
void SVandelSaveWindow::OpenStandaloneWindow(const FString& ChunkId)
{
	if (const TSharedPtr<SWindow> Open = StandaloneWindow.Pin())
	{
		Open->BringToFront();
		return;
	}
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("StandaloneTitle", "存档管理"))
		.ClientSize(FVector2D(1000.0, 640.0))
		.MinWidth(760.0f)
		.MinHeight(480.0f)
		[
			SNew(SVandelSaveWindow)
			.ChunkId(ChunkId)
		];
	// clang-format on
	Window->SetOnWindowClosed(
		FOnWindowClosed::CreateLambda([](const TSharedRef<SWindow>&) { StandaloneWindow.Reset(); }));
	FVandelEditorWindows::ShowEditorWindow(Window);
	StandaloneWindow = Window;
}

// Compares without regard to case; a key that is not in the table is shown as it is.
FString SVandelSaveWindow::CategoryLabel(const FString& Key)
{
	for (const FSaveCategory& Entry : SaveCategories)
	{
		if (Key.Equals(Entry.Key, ESearchCase::IgnoreCase))
		{
			return Entry.Label;
		}
	}
	return Key;
}

// "public" gives the public label and "chunk/4002" gives "chunk 4002". An id without the prefix is
// kept whole after the word chunk.
FString SVandelSaveWindow::ScopeLabel(const FString& ScopeId)
{
	if (ScopeId.Equals(PublicScope, ESearchCase::IgnoreCase))
	{
		return TEXT("公共存档");
	}
	const FString ChunkPrefix(TEXT("chunk/"));
	const FString Id =
		ScopeId.StartsWith(ChunkPrefix, ESearchCase::IgnoreCase) ? ScopeId.RightChop(ChunkPrefix.Len()) : ScopeId;
	return FString::Printf(TEXT("chunk %s"), *Id);
}

// An empty result means that there is no folder, and callers have to test for it before they join
// anything to it.
FString SVandelSaveWindow::LocalRoot() const
{
	if (!bLauncher)
	{
		return FPaths::ProjectSavedDir() / TEXT("SaveGames");
	}
	// Without the variable the folder would be relative to wherever the editor runs, so there is none.
	const FString LocalAppData = FPlatformMisc::GetEnvironmentVariable(TEXT("LOCALAPPDATA"));
	return LocalAppData.IsEmpty() ? FString() : LocalAppData / TEXT("vensholm") / TEXT("Saved") / TEXT("SaveGames");
}

// Gives the public scope while the combo does not exist yet, has no selection or holds an empty
// option, so a request is not sent with an empty scope.
FString SVandelSaveWindow::CurrentScopeId() const
{
	const FOptionPtr Selected = ScopeCombo.IsValid() ? ScopeCombo->GetSelectedItem() : FOptionPtr();
	return Selected.IsValid() && !Selected->IsEmpty() ? *Selected : FString(PublicScope);
}

FString SVandelSaveWindow::CategoryDir(const FString& Key) const
{
	// An empty root is passed on as empty. Joined with the key it would become a relative path
	// such as "light", which RefreshLocal could not tell from a real folder.
	const FString Root = LocalRoot();
	return Root.IsEmpty() ? FString() : Root / Key;
}

TSharedRef<SWidget> SVandelSaveWindow::MakeCategoryBar()
{
	SAssignNew(CategoryBar, SHorizontalBox);
	for (const FSaveCategory& Entry : SaveCategories)
	{
		// A copy for the lambdas, which run long after this loop has ended.
		const FString Key = Entry.Key;
		// clang-format off
		CategoryBar->AddSlot()
		.FillWidth(1.0f)
		.Padding(2.0f)
		[
			SNew(SButton)
			.ContentPadding(8.0f)
			.ButtonColorAndOpacity_Lambda([this, Key]()
			{
				return Category.Equals(Key, ESearchCase::IgnoreCase) ? FLinearColor(0.95f, 0.6f, 0.2f, 0.55f) : FLinearColor(0.13f, 0.14f, 0.18f, 0.95f);
			})
			.OnClicked_Lambda([this, Key]()
			{
				// Set before the refreshes, since both read it. A click on the category already
				// chosen reloads both lists.
				Category = Key;
				RefreshLocal();
				RefreshServer();
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Text(FText::FromString(Entry.Label))
				.ColorAndOpacity(FLinearColor(0.95f, 0.95f, 0.98f, 1.0f))
			]
		];
		// clang-format on
	}
	return CategoryBar.ToSharedRef();
}

// The caller creates the selector and the rows box and keeps its own pointer to the latter, so the
// rows can be rebuilt without touching the panel. Only the rows scroll; title and selector stay in
// place.
TSharedRef<SWidget> SVandelSaveWindow::MakeListPanel(const FText& Title, const FLinearColor& TitleColor,
	const FLinearColor& Background, const TSharedRef<SWidget>& Selector, const TSharedRef<SVerticalBox>& Rows)
{
	// clang-format off
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
		.BorderBackgroundColor(Background)
		.Padding(8.0f)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 6.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.VAlign(VAlign_Center)
				.Padding(0.0f, 0.0f, 6.0f, 0.0f)
				[
					SNew(STextBlock)
					.Text(Title)
					.ColorAndOpacity(TitleColor)
				]
				+ SHorizontalBox::Slot()
				.FillWidth(1.0f)
				[
					Selector
				]
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SNew(SScrollBox)
				+ SScrollBox::Slot()
				[
					Rows
				]
			]
		];
	// clang-format on
}

// No option is selected at the start. The closed combo therefore takes its text from bLauncher and
// not from the selection.
TSharedRef<SWidget> SVandelSaveWindow::MakeLocationCombo()
{
	// clang-format off
	return SAssignNew(LocationCombo, SComboBox<FOptionPtr>)
		.OptionsSource(&LocationOptions)
		.OnGenerateWidget_Lambda([](FOptionPtr Option)
		{
			return SNew(STextBlock).Text(FText::FromString(LocationLabel(Option.IsValid() && Option->Equals(LauncherLocation, ESearchCase::IgnoreCase))));
		})
		.OnSelectionChanged_Lambda([this](FOptionPtr Option, ESelectInfo::Type)
		{
			// Every option except the launcher one, a null option included, means the project
			// folder. The flag must be set before RefreshLocal, which gets its folder from it.
			bLauncher = Option.IsValid() && Option->Equals(LauncherLocation, ESearchCase::IgnoreCase);
			RefreshLocal();
		})
		[
			SNew(STextBlock)
			.Text_Lambda([this]() { return FText::FromString(LocationLabel(bLauncher)); })
		];
	// clang-format on
}

TSharedRef<SWidget> SVandelSaveWindow::MakeScopeCombo()
{
	// clang-format off
	return SAssignNew(ScopeCombo, SComboBox<FOptionPtr>)
		.OptionsSource(&ScopeOptions)
		.OnGenerateWidget_Lambda([](FOptionPtr Option)
		{
			return SNew(STextBlock).Text(FText::FromString(ScopeLabel(Option.IsValid() ? *Option : FString())));
		})
		.OnSelectionChanged_Lambda([this](FOptionPtr, ESelectInfo::Type SelectInfo)
		{
			// The selection made while the window is built is followed by its own listing.
			if (SelectInfo != ESelectInfo::Direct)
			{
				// Only the server list depends on the scope, so the local one is left alone.
				RefreshServer();
			}
		})
		[
			SNew(STextBlock)
			.Text_Lambda([this]() { return FText::FromString(ScopeLabel(CurrentScopeId())); })
		];
	// clang-format on
}

void SVandelSaveWindow::RefreshLocal()
{
	// Emptied first, so that a missing launcher folder leads to the placeholder text and not to
	// the files of the previous choice.
	LocalFiles.Empty();
	const FString Folder = CategoryDir(Category);
	if (Folder.IsEmpty())
	{
		SetStatus(NoLauncherFolderText);
		RebuildLocal();
		return;
	}
	for (const FVandelFileEntry& Entry : UVandelIconLibrary::ListFilesByCreation(Folder, TEXT("sav")))
	{
		LocalFiles.Add(Entry.FullPath);
	}
	RebuildLocal();
}

// Requests the files for the current scope and category. Several requests may be under way at
// once, and only the answer to the newest one is shown.
void SVandelSaveWindow::RefreshServer()
{
	// Counted up before the request, so an answer given inside the call already matches. If
	// request 5 is out and a click sends request 6, answer 5 finds the serial at 6 and is dropped.
	const int32 Serial = ++ServerListSerial;
	// Scope and category are copied because the user may change either before the answer arrives.
	const FString Scope = CurrentScopeId();
	const FString ListCategory = Category;
	const TWeakPtr<SVandelSaveWindow> WeakThis = SharedThis(this);
	FVandelSaveClient::ListFiles(ServerUrl, Scope, ListCategory,
		[WeakThis, Serial, Scope, ListCategory](bool bOk, const TArray<FVandelSaveFile>& Files, const FString& Error)
	{
		const TSharedPtr<SVandelSaveWindow> This = WeakThis.Pin();
		// A reply that a later request has overtaken would show another category's or scope's files.
		if (!This.IsValid() || Serial != This->ServerListSerial)
		{
			return;
		}
		// These three are set together, so the file names stay tied to the scope and category they
		// were asked for, whatever is selected by then.
		This->RemoteFiles = Files;
		This->RemoteScope = Scope;
		This->RemoteCategory = ListCategory;
		// A failure is reported but does not return: RemoteFiles has been replaced, so the rows
		// have to be rebuilt as well.
		if (!bOk)
		{
			This->SetStatus(FString::Printf(TEXT("服务器列表失败: %s"), *Error));
		}
		This->RebuildRemote();
	});
}

void SVandelSaveWindow::RebuildLocal()
{
	if (!LocalBox.IsValid())
	{
		return;
	}
	// The old rows go first, because their buttons hold indices into the previous contents: after
	// a change from three files to two, index 2 would point at nothing.
	ResetList(*LocalBox, LocalFiles.IsEmpty(), TEXT("（这个分类下没有本地存档）"));
	for (int32 Index = 0; Index < LocalFiles.Num(); ++Index)
	{
		const FString& Path = LocalFiles[Index];
		// The size is read from disk on each rebuild and shown in whole KB, rounded down: 1536
		// bytes reads 1 KB. A file deleted since the listing has size -1, which reads 0 KB.
		const TSharedRef<SHorizontalBox> Row =
			AddFileRow(*LocalBox, FPaths::GetCleanFilename(Path), IFileManager::Get().FileSize(*Path));
		// clang-format off
		Row->AddSlot()
		.AutoWidth()
		[
			SNew(SButton)
			.Text(LOCTEXT("Upload", "上传"))
			.OnClicked(this, &SVandelSaveWindow::OnUploadClicked, Index)
		];
		// clang-format on
	}
}

void SVandelSaveWindow::RebuildRemote()
{
	if (!RemoteBox.IsValid())
	{
		return;
	}
	// As in the local list, the buttons bind the row's index, so this must run after every change
	// to RemoteFiles.
	ResetList(*RemoteBox, RemoteFiles.IsEmpty(), TEXT("（服务器上没有这个分类的存档）"));
	for (int32 Index = 0; Index < RemoteFiles.Num(); ++Index)
	{
		const FVandelSaveFile& File = RemoteFiles[Index];
		// The download button is enabled only if the last part of the name passes IsSafeFileName:
		// for "a/b.sav" that is "b.sav". The test is made once per row, which is enough because
		// each listing builds new rows.
		const TSharedRef<SHorizontalBox> Row = AddFileRow(*RemoteBox, File.Name, File.Size);
		// clang-format off
		Row->AddSlot()
		.AutoWidth()
		.Padding(0.0f, 0.0f, 4.0f, 0.0f)
		[
			SNew(SButton)
			.Text(LOCTEXT("Download", "下载"))
			.IsEnabled(FVandelSafeName::IsSafeFileName(FPaths::GetCleanFilename(File.Name)))
			.OnClicked(this, &SVandelSaveWindow::OnDownloadClicked, Index)
		];
		Row->AddSlot()
		.AutoWidth()
		[
			SNew(SButton)
			.Text(LOCTEXT("Delete", "删除"))
			.OnClicked(this, &SVandelSaveWindow::OnDeleteClicked, Index)
		];
		// clang-format on
	}
}

// Only stores the text; the status line polls it. It can therefore be called before the text block
// exists, and the last text set is the one shown.
void SVandelSaveWindow::SetStatus(const FString& Text)
{
	Status = Text;
}

#undef LOCTEXT_NAMESPACE
