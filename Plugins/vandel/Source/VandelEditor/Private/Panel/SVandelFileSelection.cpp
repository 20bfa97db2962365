/*
 * Shows the files of a pending transfer in a window and passes the user's choice to
 * FVandelUploader. OpenWindow builds the widget and its window around one shared
 * FVandelFileSelectionState, and Construct fills lists that all use a file's index in Files as
 * their key. The confirm, full and cancel buttons go through FinishAnswer, which marks the state
 * as answered before the window closes. A window closed without an answer cancels the transfers
 * instead, and a timer closes it when the uploader no longer waits for a selection.
 */
#include "Panel/SVandelFileSelection.h"

#include "Containers/Ticker.h"
#include "ContentBrowserModule.h"
#include "Framework/Application/SlateApplication.h"
#include "IContentBrowserSingleton.h"
#include "Misc/DateTime.h"
#include "Misc/MessageDialog.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelChunkTools.h"
#include "VandelUploader.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelPanel"

namespace
{
	// Stands in for a folder name; Windows allows no angle brackets in one, so it cannot clash
	// with a real category there.
	const TCHAR* const RootCategory = TEXT("<root>");
	// Compared with the whole relative path, so only a table at the top is marked, not
	// "Sub/DataTable.uasset".
	const TCHAR* const DataTableFile = TEXT("DataTable.uasset");
	const TCHAR* const PluginMountPoint = TEXT("/vandel");

	const FLinearColor ColumnHeaderColor(0.6f, 0.75f, 0.9f, 1.0f);
	const FLinearColor DataTableColor(1.0f, 0.82f, 0.25f, 1.0f);
	const FLinearColor NameColor(0.75f, 0.85f, 1.0f, 1.0f);
	const FLinearColor CategoryColor(0.7f, 0.8f, 0.9f, 1.0f);
	const FLinearColor LocalTimeColor(0.7f, 0.85f, 0.7f, 1.0f);
	const FLinearColor ServerTimeColor(0.85f, 0.75f, 0.6f, 1.0f);
	const FLinearColor ArrowColor(0.6f, 0.6f, 0.65f, 1.0f);
	const FLinearColor NoteColor(0.9f, 0.7f, 0.3f, 1.0f);

	/** The first folder of a relative path, or the root category for a file at the top. */
	FString CategoryOf(const FString& Path)
	{
		// Splits at the first slash: "Maps/Sub/A.uasset" gives "Maps", while "A.uasset" has none
		// and falls to the root category.
		FString Category;
		return Path.Split(TEXT("/"), &Category, nullptr) ? Category : FString(RootCategory);
	}

	/** The path below its category folder. */
	FString DisplayNameOf(const FString& Path)
	{
		// "Maps/Sub/A.uasset" becomes "Sub/A.uasset"; a file at the top keeps its full name.
		FString Name;
		return Path.Split(TEXT("/"), nullptr, &Name) ? Name : Path;
	}

	// Swaps the internal root marker for a readable label; filtering still compares the marker
	// itself.
	FText CategoryText(const FString& Category)
	{
		return Category.Equals(RootCategory, ESearchCase::IgnoreCase) ? LOCTEXT("RootCategory", "根目录")
																	  : FText::FromString(Category);
	}

	/** Seconds since 1970 (UTC) as "year/month/day-hh:mm"; unknown times as a dash. */
	FText FormatTime(double UnixSeconds)
	{
		// Zero is also what TimeAt gives for an entry that is not there, so both end up as a dash.
		if (UnixSeconds <= 0.0)
		{
			return FText::FromString(TEXT("—"));
		}
		// The fraction of a second is dropped and the time stays in UTC. 86400 gives
		// "1970/1/2-00:00": only hours and minutes are padded.
		const FDateTime Time = FDateTime::FromUnixTimestamp(static_cast<int64>(UnixSeconds));
		return FText::FromString(FString::Printf(TEXT("%d/%d/%d-%02d:%02d"), Time.GetYear(), Time.GetMonth(),
			Time.GetDay(), Time.GetHour(), Time.GetMinute()));
	}

	/** The plug-in content download passes whether the file exists locally in place of its time. */
	FText FormatPresence(double Exists)
	{
		return Exists > 0.0 ? LOCTEXT("PluginFileExists", "已存在") : FText::FromString(TEXT("—"));
	}

	// Lets a time list be shorter than the file list: with 2 times, row 2 reads 0.0 instead of
	// going out of range.
	double TimeAt(const TArray<double>& Times, int32 Index)
	{
		return Times.IsValidIndex(Index) ? Times[Index] : 0.0;
	}

	TSharedRef<SWidget> MakeCell(const FText& Text, int32 Size, const FLinearColor& Color)
	{
		// clang-format off
		return SNew(STextBlock)
			.Text(Text)
			.Font(FCoreStyle::GetDefaultFontStyle("Regular", Size))
			.ColorAndOpacity(Color);
		// clang-format on
	}

	TSharedRef<SWidget> MakeHeaderCell(const FText& Text, int32 Size)
	{
		// clang-format off
		return SNew(STextBlock)
			.Text(Text)
			.Font(FCoreStyle::GetDefaultFontStyle("Bold", Size))
			.ColorAndOpacity(ColumnHeaderColor);
		// clang-format on
	}

	/** Shows the folder in the content browser on the next tick, outside the click that asked for it. */
	void SyncContentBrowserLater(const FString& Folder)
	{
		// Folder is captured by value, because the lambda runs after the click handler has
		// returned and the row may be gone by then.
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([Folder](float)
		{
			FContentBrowserModule& ContentBrowser =
				FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
			ContentBrowser.Get().SyncBrowserToFolders({Folder}, false, true, NAME_None, false);
			// False takes the ticker off after this one run.
			return false;
		}));
	}
}

// InArgs must carry a valid State, which is used here without a check. The window is created
// around the finished content, and the content is returned so that the caller can hold on to it.
TSharedRef<SVandelFileSelection> SVandelFileSelection::OpenWindow(const FArguments& InArgs)
{
	const bool bUpload = InArgs._Type == EVandelTransferType::UAssetUpload;
	const TCHAR* const Verb = bUpload ? TEXT("上传") : TEXT("下载");
	// Plug-in content belongs to no chunk, so its title leaves ChunkId out. An upload of 3 files
	// for chunk 7 reads "上传 - Chunk 7 · 比对完成, 3 个待上传".
	const FString Subject = InArgs._Type == EVandelTransferType::PluginContent
		? FString(TEXT("插件内容"))
		: FString::Printf(TEXT("Chunk %s"), *InArgs._ChunkId);
	const FString Title =
		FString::Printf(TEXT("%s - %s · 比对完成, %d 个待%s"), Verb, *Subject, InArgs._Files.Num(), Verb);

	const TSharedRef<SVandelFileSelection> Content = SArgumentNew(InArgs, SVandelFileSelection);
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(Title))
		.ClientSize(FVector2D(640.0, 520.0))
		.SizingRule(ESizingRule::UserSized)
		[
			Content
		];
	// clang-format on
	const TSharedPtr<FVandelFileSelectionState> State = InArgs._State;
	// Stored before the window is shown, so that Dismiss and FinishAnswer can find it from the
	// start.
	State->Window = Window;
	// The lambda holds State by shared pointer, so the state is still there when the window
	// closes, whoever else has let go of it.
	Window->SetOnWindowClosed(FOnWindowClosed::CreateLambda([State](const TSharedRef<SWindow>&)
	{
		State->bClosed = true;
		// Closing by the title bar sets no answer and so counts as a cancel. The buttons and
		// Dismiss set bAnswered first, which keeps their own close from cancelling a transfer that
		// was just submitted.
		if (!State->bAnswered)
		{
			FVandelUploader::CancelAllTransfers();
		}
	}));
	FSlateApplication::Get().AddWindow(Window, true);
	// A period of 0 runs the check on each Slate tick of the widget. CreateSP binds weakly, so the
	// timer does not keep the content alive.
	Content->RegisterActiveTimer(0.0f,
		FWidgetActiveTimerDelegate::CreateSP(Content, &SVandelFileSelection::CloseWhenRequestEnded));
	return Content;
}

// Closes the window without sending anything to the uploader. bAnswered has to be set before the
// close request, or the close handler would cancel the transfers. Does nothing more when the
// window is already gone.
void FVandelFileSelectionState::Dismiss()
{
	bAnswered = true;
	if (const TSharedPtr<SWindow> Open = Window.Pin())
	{
		Open->RequestDestroyWindow();
	}
}

// Polls for a request that ended without the user, since the window would otherwise stay open with
// nothing to answer.
EActiveTimerReturnType SVandelFileSelection::CloseWhenRequestEnded(double, float)
{
	if (!State->IsAwaitingAnswer())
	{
		return EActiveTimerReturnType::Stop;
	}
	// Only one selection is pending at a time, and a new one replaces this window first: a pending one is this one's.
	if (FVandelUploader::IsAwaitingSelection())
	{
		return EActiveTimerReturnType::Continue;
	}
	State->Dismiss();
	return EActiveTimerReturnType::Stop;
}

// Files, RowCategories, RowHovered, RowCheckBoxes and the time lists are read with the same index,
// so Files must keep its order once the rows are built. Checked is a pointer: the buttons write
// the ticks into the array it points to. Rows start ticked, whatever that array holds.
void SVandelFileSelection::Construct(const FArguments& InArgs)
{
	Type = InArgs._Type;
	Files = InArgs._Files;
	ChunkId = InArgs._ChunkId;
	ServerTimes = InArgs._ServerTimes;
	LocalTimes = InArgs._LocalTimes;
	bWholeChunk = InArgs._bWholeChunk;
	Checked = InArgs._Checked;
	State = InArgs._State;

	TArray<FString> Categories;
	for (const FString& File : Files)
	{
		const FString Category = CategoryOf(File);
		// One entry for each file, duplicates included, because rows look up their category by
		// file index.
		RowCategories.Add(Category);
		// Folders that differ only in case share one filter entry, spelled as first met.
		// IsRowShown ignores case too, so that entry still finds the rows of both spellings.
		if (!Categories.ContainsByPredicate(
				[&Category](const FString& Known) { return Known.Equals(Category, ESearchCase::IgnoreCase); }))
		{
			Categories.Add(Category);
		}
	}
	Categories.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	// The empty string comes first, ahead of the sorted categories, and means no filter.
	// GetFilterText and IsRowShown both rely on that meaning.
	FilterOptions.Add(MakeShared<FString>());
	for (const FString& Category : Categories)
	{
		FilterOptions.Add(MakeShared<FString>(Category));
	}

	const bool bUpload = Type == EVandelTransferType::UAssetUpload;
	// clang-format off
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(FMargin(14.0f, 12.0f))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 6.0f)
			[
				BuildFilter()
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SNew(SScrollBox)
				+ SScrollBox::Slot()
				[
					SAssignNew(List, SVerticalBox)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 10.0f, 0.0f, 0.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					SNew(SButton)
					.Visibility(bWholeChunk ? EVisibility::Visible : EVisibility::Collapsed)
					.ContentPadding(FMargin(14.0f, 5.0f))
					.Text(bUpload ? LOCTEXT("FullSyncBtn2", "完全同步") : LOCTEXT("FullOverwriteBtn2", "完全覆盖"))
					.ToolTipText(bUpload
						? LOCTEXT("FullSyncTip2", "上传全部变更文件, 并删除服务器上本地没有的多余文件")
						: LOCTEXT("FullOverwriteTip2", "下载全部变更文件, 并删除本地不在服务器上的多余资产"))
					.OnClicked(this, &SVandelFileSelection::OnFullClicked)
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
					SNew(SButton)
					.ContentPadding(FMargin(20.0f, 5.0f))
					.Text(LOCTEXT("SelectConfirm", "确定"))
					.OnClicked(this, &SVandelFileSelection::OnConfirmClicked)
				]
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					SNew(SButton)
					.ContentPadding(FMargin(20.0f, 5.0f))
					.Text(LOCTEXT("SelectCancel", "取消"))
					.OnClicked(this, &SVandelFileSelection::OnCancelClicked)
				]
			]
		]
	];
	// clang-format on

	if (Files.IsEmpty())
	{
		// clang-format off
		List->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 8.0f)
		[
			SNew(STextBlock)
			.Font(FCoreStyle::GetDefaultFontStyle("Regular", 11))
			.ColorAndOpacity(NoteColor)
			.Text(LOCTEXT("NoPendingFiles", "（无待上传文件，可点\"完全同步\"删除服务器多余文件）"))
		];
		// clang-format on
		return;
	}
	// clang-format off
	List->AddSlot()
	.AutoHeight()
	.Padding(0.0f, 2.0f, 0.0f, 4.0f)
	[
		BuildHeader()
	];
	// clang-format on
	for (int32 Index = 0; Index < Files.Num(); ++Index)
	{
		// clang-format off
		List->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 1.0f)
		[
			BuildRow(Index)
		];
		// clang-format on
	}
}

// The combo box keeps a pointer to FilterOptions, so the list has to live as long as the widget
// and is filled before this is called. The closed box reads FilterText through a lambda and so
// follows each choice without being rebuilt.
TSharedRef<SWidget> SVandelFileSelection::BuildFilter()
{
	// clang-format off
	return SNew(SComboBox<TSharedPtr<FString>>)
		.OptionsSource(&FilterOptions)
		.ContentPadding(FMargin(6.0f, 2.0f))
		.OnGenerateWidget_Lambda([this](TSharedPtr<FString> Option)
		{
			// An invalid option reads as the empty filter, the same way OnFilterChosen treats it.
			return SNew(STextBlock).Text(GetFilterText(Option.IsValid() ? *Option : FString()));
		})
		.OnSelectionChanged(this, &SVandelFileSelection::OnFilterChosen)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			[
				SNew(SImage)
				.Image(FAppStyle::GetBrush(TEXT("Icons.Filter")))
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(4.0f, 0.0f, 0.0f, 0.0f)
			[
				SNew(STextBlock)
				.Font(FCoreStyle::GetDefaultFontStyle("Regular", 11))
				.Text_Lambda([this]() { return GetFilterText(FilterText); })
			]
		];
	// clang-format on
}

FText SVandelFileSelection::GetFilterText(const FString& Category) const
{
	return Category.IsEmpty() ? LOCTEXT("FilterAll", "全部") : CategoryText(Category);
}

// The fill widths 3, 1.4, 1.5 and 1.5 repeat those in BuildRow; change both together or the
// headings drift away from their columns. The check box takes its state from the rows through
// GetSelectAllState and keeps none of its own.
TSharedRef<SWidget> SVandelFileSelection::BuildHeader()
{
	// The time columns read source before destination, as the rows' arrow does.
	const bool bUpload = Type == EVandelTransferType::UAssetUpload;
	const FText ServerTimeHeader = LOCTEXT("ThSrv2", "服务器时间");
	const FText LocalTimeHeader = LOCTEXT("ThLoc2", "本地文件时间");
	// clang-format off
	return SNew(SHorizontalBox)
		.Tag(TEXT("VandelSelectionHeader"))
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SAssignNew(SelectAllCheckBox, SCheckBox)
			.ToolTipText(LOCTEXT("HeaderSelectAllTip", "全选 / 全不选"))
			.IsChecked(this, &SVandelFileSelection::GetSelectAllState)
			.OnCheckStateChanged(this, &SVandelFileSelection::OnSelectAllChanged)
		]
		+ SHorizontalBox::Slot()
		.FillWidth(3.0f)
		.VAlign(VAlign_Center)
		[
			MakeHeaderCell(LOCTEXT("ThName", "资产名"), 11)
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.4f)
		.VAlign(VAlign_Center)
		[
			MakeHeaderCell(LOCTEXT("ThCat", "分类"), 11)
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.5f)
		.VAlign(VAlign_Center)
		[
			MakeHeaderCell(bUpload ? LocalTimeHeader : ServerTimeHeader, 10)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(STextBlock)
			.Text(FText::FromString(TEXT("  ")))
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.5f)
		.VAlign(VAlign_Center)
		[
			MakeHeaderCell(bUpload ? ServerTimeHeader : LocalTimeHeader, 10)
		];
	// clang-format on
}

// Call once for each file, in ascending order: each call appends to RowHovered and RowCheckBoxes,
// and the row's lambdas then use Index to reach those entries. A skipped or repeated call would
// tie rows to the wrong boxes.
TSharedRef<SWidget> SVandelFileSelection::BuildRow(int32 Index)
{
	const FString& File = Files[Index];
	const bool bDataTable = File.Equals(DataTableFile, ESearchCase::IgnoreCase);
	const FString Name = bDataTable ? DisplayNameOf(File) + TEXT("  ★ 表格") : DisplayNameOf(File);
	// Plug-in content lives under the plug-in's own mount point, not in a chunk's folder.
	const FString AssetPath = Type == EVandelTransferType::PluginContent
		? FString::Printf(TEXT("%s/%s"), PluginMountPoint, *File)
		: FString::Printf(TEXT("%s/%s"), *FVandelChunkTools::ChunkContentPath(ChunkId), *File);
	// Cuts at the last slash, as the content browser is given a folder and not an asset:
	// "/vandel/Maps/A.uasset" gives "/vandel/Maps".
	const FString Folder = AssetPath.Left(AssetPath.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd));

	const double ServerTime = TimeAt(ServerTimes, Index);
	const double LocalTime = TimeAt(LocalTimes, Index);
	const bool bUpload = Type == EVandelTransferType::UAssetUpload;
	// For plug-in content LocalTime is only a flag; read as a time, a 1 would show up as a date in
	// 1970.
	const FText LocalText =
		Type == EVandelTransferType::PluginContent ? FormatPresence(LocalTime) : FormatTime(LocalTime);
	// The left cell is the side the file comes from: local for an upload, the server for a
	// download. The colours stay with the side, not with the column.
	const TSharedRef<SWidget> SourceCell =
		bUpload ? MakeCell(LocalText, 10, LocalTimeColor) : MakeCell(FormatTime(ServerTime), 10, ServerTimeColor);
	const TSharedRef<SWidget> DestinationCell =
		bUpload ? MakeCell(FormatTime(ServerTime), 10, ServerTimeColor) : MakeCell(LocalText, 10, LocalTimeColor);

	// Added before the row is drawn, because its colour lambda reads RowHovered at this index.
	RowHovered.Add(false);
	TSharedPtr<SCheckBox> RowCheckBox;
	// clang-format off
	const TSharedRef<SWidget> Row = SNew(SHorizontalBox)
		.Tag(TEXT("VandelSelectionRow"))
		.Visibility_Lambda([this, Index]() { return IsRowShown(Index) ? EVisibility::Visible : EVisibility::Collapsed; })
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SAssignNew(RowCheckBox, SCheckBox)
			.IsChecked(ECheckBoxState::Checked)
		]
		+ SHorizontalBox::Slot()
		.FillWidth(3.0f)
		.VAlign(VAlign_Center)
		.Padding(4.0f, 0.0f, 0.0f, 0.0f)
		[
			SNew(SButton)
			.ButtonStyle(&FAppStyle::Get(), "NoBorder")
			.ContentPadding(FMargin(2.0f, 1.0f))
			.ToolTipText(FText::FromString(AssetPath))
			.OnClicked_Lambda([Folder]()
			{
				SyncContentBrowserLater(Folder);
				return FReply::Handled();
			})
			.OnHovered_Lambda([this, Index]() { RowHovered[Index] = true; })
			.OnUnhovered_Lambda([this, Index]() { RowHovered[Index] = false; })
			[
				SNew(STextBlock)
				.Text(FText::FromString(Name))
				.Font(bDataTable ? FCoreStyle::GetDefaultFontStyle("Bold", 12) : FCoreStyle::GetDefaultFontStyle("Regular", 11))
				.ColorAndOpacity_Lambda([this, Index, bDataTable]()
				{
					// The data table's colour wins over hovering, so its row looks the same under
					// the mouse.
					return FSlateColor(bDataTable ? DataTableColor : RowHovered[Index] ? FLinearColor::White : NameColor);
				})
			]
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.4f)
		.VAlign(VAlign_Center)
		.Padding(4.0f, 0.0f, 0.0f, 0.0f)
		[
			MakeCell(CategoryText(RowCategories[Index]), 10, CategoryColor)
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.5f)
		.VAlign(VAlign_Center)
		.Padding(4.0f, 0.0f, 0.0f, 0.0f)
		[
			SourceCell
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(2.0f, 0.0f)
		[
			MakeCell(FText::FromString(TEXT("→")), 10, ArrowColor)
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.5f)
		.VAlign(VAlign_Center)
		[
			DestinationCell
		];
	// clang-format on
	RowCheckBoxes.Add(RowCheckBox);
	return Row;
}

// Compares the whole category name, ignoring case. A hidden row is only collapsed: its check box
// stays in RowCheckBoxes and still counts.
bool SVandelFileSelection::IsRowShown(int32 Index) const
{
	return FilterText.IsEmpty() || FilterText.Equals(RowCategories[Index], ESearchCase::IgnoreCase);
}

// Counts all rows, hidden ones too. With 10 rows of which a filter shows and ticks 3, the result
// is Undetermined.
ECheckBoxState SVandelFileSelection::GetSelectAllState() const
{
	int32 Ticked = 0;
	for (const TSharedPtr<SCheckBox>& Box : RowCheckBoxes)
	{
		Ticked += Box->IsChecked() ? 1 : 0;
	}
	// Tested before the comparison with the total, so that an empty list gives Unchecked and not 0
	// of 0 as Checked.
	if (Ticked == 0)
	{
		return ECheckBoxState::Unchecked;
	}
	return Ticked == RowCheckBoxes.Num() ? ECheckBoxState::Checked : ECheckBoxState::Undetermined;
}

void SVandelFileSelection::OnSelectAllChanged(ECheckBoxState NewState)
{
	// Reduces the three states to two, so that the mixed state is not passed on to a row.
	const ECheckBoxState RowState =
		NewState == ECheckBoxState::Checked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
	for (const TSharedPtr<SCheckBox>& Box : RowCheckBoxes)
	{
		Box->SetIsChecked(RowState);
	}
}

// A new filter also resets the ticks: shown rows are ticked, hidden ones cleared, and earlier
// choices by hand are lost. With 2 of 5 files in "Maps", choosing it leaves just those 2 to be
// submitted on confirm. The empty option ticks all rows again.
void SVandelFileSelection::OnFilterChosen(TSharedPtr<FString> Option, ESelectInfo::Type SelectInfo)
{
	FilterText = Option.IsValid() ? *Option : FString();
	for (int32 Index = 0; Index < RowCheckBoxes.Num(); ++Index)
	{
		RowCheckBoxes[Index]->SetIsChecked(IsRowShown(Index) ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
	}
}

FReply SVandelFileSelection::OnConfirmClicked()
{
	// The smaller count keeps both arrays in range; flags in Checked beyond the last row keep
	// their value. Without files there are no rows, and nothing is written.
	const int32 Count = FMath::Min(RowCheckBoxes.Num(), Checked->Num());
	for (int32 Index = 0; Index < Count; ++Index)
	{
		(*Checked)[Index] = RowCheckBoxes[Index]->IsChecked();
	}
	// Submits only when FinishAnswer accepts, so a click on a window whose request has ended sends
	// nothing.
	if (FinishAnswer())
	{
		FVandelUploader::SubmitSelection(*Checked, false);
	}
	return FReply::Handled();
}

// Answers for the whole chunk, whatever the ticks and the filter say. The question comes first
// because this choice also deletes files on the receiving side.
FReply SVandelFileSelection::OnFullClicked()
{
	const FText Question = Type == EVandelTransferType::UAssetUpload
		? FText::FromString(TEXT("完全同步将上传全部变更文件，并删除服务器上本地没有的多余文件。\n\n确定继续？"))
		: FText::FromString(TEXT("完全覆盖将下载全部变更文件，并删除本地不在服务器上的多余资产。\n\n确定继续？"));
	// Anything but Yes leaves the window open and the request unanswered, so the user can still
	// choose single files.
	if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
	{
		return FReply::Handled();
	}
	// Sets the flags directly and leaves the check boxes alone, as the window is about to close.
	for (bool& Flag : *Checked)
	{
		Flag = true;
	}
	if (FinishAnswer())
	{
		// The second argument is what sets this apart from a confirm with all rows ticked, which
		// passes false.
		FVandelUploader::SubmitSelection(*Checked, true);
	}
	return FReply::Handled();
}

// FinishAnswer has already set bAnswered, so the close handler does not cancel a second time.
FReply SVandelFileSelection::OnCancelClicked()
{
	if (FinishAnswer())
	{
		FVandelUploader::CancelAllTransfers();
	}
	return FReply::Handled();
}

// Claims the answer for the calling button: on true the caller must send its reply to the
// uploader, on false it must send nothing. The window is closed later, so the caller can go on
// using the widget's members after this returns.
bool SVandelFileSelection::FinishAnswer()
{
	// Until the deferred close, a window whose request has ended is still on screen: it answers nothing more.
	if (!State->IsAwaitingAnswer())
	{
		return false;
	}
	// Set now and not in the ticker, so that a second click before the close is turned away and
	// the close handler sees an answer.
	State->bAnswered = true;
	// A weak copy instead of "this": the widget and its window may be gone by the next tick, and
	// the ticker should not keep them alive.
	const TWeakPtr<SWindow> WeakWindow = State->Window;
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([WeakWindow](float)
	{
		if (const TSharedPtr<SWindow> Window = WeakWindow.Pin())
		{
			Window->RequestDestroyWindow();
		}
		// One run is enough, whether or not the window was still there.
		return false;
	}));
	return true;
}

#undef LOCTEXT_NAMESPACE
