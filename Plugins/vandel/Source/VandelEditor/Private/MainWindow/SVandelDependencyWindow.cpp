/*
 * Shows the outside package references of one chunk and keeps that list current.
 * ShowDependencyWindow builds the widgets, records the window, its chunk and a rescan action in
 * file-level variables, and fills the list before the window is added to Slate. The rescan button
 * and the stored action both end in RebuildDependencyList, which runs the check again and
 * recreates the rows. A click on an entry hands its full package path to
 * SyncContentBrowserToPackage.
 */
#include "MainWindow/SVandelDependencyWindow.h"

#include "ContentBrowserModule.h"
#include "Framework/Application/SlateApplication.h"
#include "IContentBrowserSingleton.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelChunkTools.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelWindow"

namespace
{
	const FLinearColor HoveredEntryColor(1.0f, 1.0f, 1.0f, 1.0f);
	const FLinearColor SourceEntryColor(0.6f, 1.0f, 0.7f, 1.0f);
	const FLinearColor ExternalEntryColor(0.7f, 0.9f, 1.0f, 1.0f);
	const FLinearColor ArrowColor(0.5f, 0.5f, 0.5f, 1.0f);

	/** The open dependency window; the application's window list owns it. */
	TWeakPtr<SWindow> DependencyWindowRef;
	/** The chunk that window shows. */
	FString DependencyChunkId;
	/** Rescans that window's list; held weakly, so it never keeps a closed window's widgets. */
	TFunction<void()> DependencyRescanAction;

	/** One row's hover marks: a row lights up both of its entries, whichever one is under the pointer. */
	using FHoverFlags = TSharedRef<TArray<uint8>>;

	// Falls back to the default button style when the app style has no "NoBorder" entry. The style
	// is returned by reference because SButton is given its address, so it must not become a local
	// copy.
	const FButtonStyle& GetEntryButtonStyle()
	{
		return FAppStyle::Get().HasWidgetStyle<FButtonStyle>(TEXT("NoBorder"))
			? FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("NoBorder"))
			: FButtonStyle::GetDefault();
	}

	/** A borderless entry for one package: shows Text, tooltip the full path, leads to the package's folder. */
	TSharedRef<SWidget> MakeEntry(const FString& PackagePath, const FString& Text, const FLinearColor& Color,
		const FHoverFlags& Hover, int32 Row)
	{
		// clang-format off
		return SNew(SButton)
			.ButtonStyle(&GetEntryButtonStyle())
			.HAlign(HAlign_Left)
			.ContentPadding(FMargin(4.0f, 2.0f, 4.0f, 2.0f))
			.ToolTipText(FText::FromString(PackagePath))
			.OnHovered_Lambda([Hover, Row]() { (*Hover)[Row] = 1; })
			.OnUnhovered_Lambda([Hover, Row]() { (*Hover)[Row] = 0; })
			.OnClicked_Lambda([PackagePath]()
			{
				SyncContentBrowserToPackage(PackagePath);
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Text(FText::FromString(Text))
				.ColorAndOpacity_Lambda([Hover, Row, Color]()
				{
					// The colour is a bound attribute that reads the shared flag, so both entries
					// of a row change together without either one knowing the other.
					return FSlateColor((*Hover)[Row] != 0 ? HoveredEntryColor : Color);
				})
			];
		// clang-format on
	}

	// The 3:7 fill widths and the arrow's padding match those in MakeRow, which keeps the titles
	// above their columns; change both together.
	TSharedRef<SWidget> MakeHeader()
	{
		// clang-format off
		return SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(3.0f)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("DepLocalHead", "本地来源(Chunk内)"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11))
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.Padding(8.0f, 0.0f, 8.0f, 0.0f)
			[
				SNew(STextBlock)
				.Text(FText::FromString(TEXT("→")))
			]
			+ SHorizontalBox::Slot()
			.FillWidth(7.0f)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("DepExtHead", "外部资产"))
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11))
			];
		// clang-format on
	}

	// Both entries get the same Hover array and Row index, and that is what links their highlight.
	// The source is displayed shortened, but its tooltip and click still use the full path.
	TSharedRef<SWidget> MakeRow(const FString& Source, const FString& ShownSource, const FString& External,
		const FHoverFlags& Hover, int32 Row)
	{
		// clang-format off
		return SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(3.0f)
			[
				MakeEntry(Source, ShownSource, SourceEntryColor, Hover, Row)
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(8.0f, 0.0f, 8.0f, 0.0f)
			[
				SNew(STextBlock)
				.Text(FText::FromString(TEXT("→")))
				.ColorAndOpacity(ArrowColor)
			]
			+ SHorizontalBox::Slot()
			.FillWidth(7.0f)
			[
				MakeEntry(External, External, ExternalEntryColor, Hover, Row)
			];
		// clang-format on
	}

	/** A chunk package shown without the chunk's own path in front of it. */
	FString ShortenSource(const FString& Package, const FString& ContentPath)
	{
		// The slash belongs to the prefix so that a neighbouring folder with a longer name is not
		// cut: with ContentPath "/Game/A", "/Game/A/B/C" becomes "B/C" while "/Game/AB/C" stays
		// whole.
		const FString Prefix = ContentPath + TEXT("/");
		return Package.StartsWith(Prefix, ESearchCase::IgnoreCase) ? Package.RightChop(Prefix.Len()) : Package;
	}

	// Places Context's list and summary in the widget tree, so one Context serves one window. The
	// rescan button keeps a copy of Context with strong references to both; the button is not a
	// child of either, so no reference cycle arises.
	TSharedRef<SWindow> MakeDependencyWindow(const FVandelDependencyListContext& Context)
	{
		// clang-format off
		return SNew(SWindow)
			.Title(FText::FromString(FString::Printf(TEXT("依赖检测 - Chunk %s"), *Context.ChunkId)))
			.ClientSize(FVector2D(760.0, 560.0))
			.SizingRule(ESizingRule::UserSized)
			.SupportsMaximize(false)
			.SupportsMinimize(false)
			[
				SNew(SBorder)
				.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
				.Padding(12.0f)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 6.0f)
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot()
						.FillWidth(1.0f)
						.VAlign(VAlign_Center)
						[
							SNew(STextBlock)
							.AutoWrapText(true)
							.Text(FText::FromString(TEXT("检测本 chunk 目录下 .uasset 源资产的包引用（非 pak 内容）。修改资产后点“重新扫描”刷新。")))
						]
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						.Padding(12.0f, 0.0f, 0.0f, 0.0f)
						[
							SNew(SButton)
							.ContentPadding(FMargin(14.0f, 3.0f, 14.0f, 3.0f))
							.OnClicked_Lambda([Context]()
							{
								RebuildDependencyList(Context);
								return FReply::Handled();
							})
							[
								SNew(STextBlock)
								.Text(LOCTEXT("DepReloadBtn", "重新扫描"))
							]
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0.0f, 0.0f, 0.0f, 4.0f)
					[
						Context.Summary
					]
					+ SVerticalBox::Slot()
					.FillHeight(1.0f)
					[
						Context.List
					]
				]
			];
		// clang-format on
	}

	// The context struct holds shared references, so storing it whole would keep the list and
	// summary alive after their window closed. The action therefore copies the two strings, keeps
	// the widgets weakly and rebuilds a full context only while it runs; if either widget is gone
	// it does nothing.
	TFunction<void()> MakeRescanAction(const FVandelDependencyListContext& Context)
	{
		const TWeakPtr<SScrollBox> WeakList = Context.List;
		const TWeakPtr<STextBlock> WeakSummary = Context.Summary;
		return [ChunkId = Context.ChunkId, ContentPath = Context.ContentPath, WeakList, WeakSummary]()
		{
			const TSharedPtr<SScrollBox> List = WeakList.Pin();
			const TSharedPtr<STextBlock> Summary = WeakSummary.Pin();
			if (List.IsValid() && Summary.IsValid())
			{
				RebuildDependencyList({ChunkId, ContentPath, List.ToSharedRef(), Summary.ToSharedRef()});
			}
		};
	}
}

// For the chunk already shown, ids compared without regard to case, the open window is raised and
// rescanned. For another chunk the old window is asked to close and a new one takes its place.
void ShowDependencyWindow(const FString& ChunkId)
{
	if (const TSharedPtr<SWindow> Open = DependencyWindowRef.Pin())
	{
		if (DependencyChunkId.Equals(ChunkId, ESearchCase::IgnoreCase))
		{
			Open->BringToFront();
			Open->FlashWindow();
			if (DependencyRescanAction)
			{
				DependencyRescanAction();
			}
			return;
		}
		Open->RequestDestroyWindow();
	}
	// The stored state is replaced at once, without waiting for the old window to disappear. That
	// window's button has its own Context and does not use these variables.
	DependencyWindowRef.Reset();
	DependencyRescanAction = nullptr;
	DependencyChunkId = ChunkId;

	const FVandelDependencyListContext Context{ChunkId, FVandelChunkTools::ChunkContentPath(ChunkId), SNew(SScrollBox),
		SNew(STextBlock).Tag(TEXT("VandelDependencySummary")).AutoWrapText(true)};
	const TSharedRef<SWindow> Window = MakeDependencyWindow(Context);
	DependencyWindowRef = Window;
	DependencyRescanAction = MakeRescanAction(Context);
	// The first scan is done before the window shows.
	RebuildDependencyList(Context);
	FSlateApplication::Get().AddWindow(Window);
}

void RebuildDependencyList(const FVandelDependencyListContext& Context)
{
	TArray<FVandelExternalDependency> Dependencies;
	FString CheckMessage;
	// A failed check lists nothing: the window then shows the all-clear, as for a chunk without outside references.
	FVandelChunkTools::CheckExternalDependencies(Context.ChunkId, Dependencies, CheckMessage);

	// The number counts external packages, not rows: one entry with three names in ReferencedBy
	// adds 1 here and three rows below.
	Context.Summary->SetText(FText::FromString(Dependencies.IsEmpty()
			? FString(TEXT("✅ 无外部依赖（全部引用都在本 chunk 或插件/引擎共享）"))
			: FString::Printf(TEXT("⚠️ 共 %d 个外部依赖：左列=本 chunk 来源(点进目录)，右列=外部资产(点进目录)："),
				  Dependencies.Num())));
	// Cleared before the empty check, so that a rescan which finds nothing also removes the rows
	// of the previous scan.
	Context.List->ClearChildren();
	if (Dependencies.IsEmpty())
	{
		return;
	}
	Context.List->AddSlot().Padding(4.0f, 2.0f, 4.0f, 4.0f)[MakeHeader()];

	// Each rebuild starts a new flag array, matching row numbers that start again at 0. The
	// lambdas share ownership of it, so it lives as long as the entries that use it.
	const FHoverFlags Hover = MakeShared<TArray<uint8>>();
	for (const FVandelExternalDependency& Dependency : Dependencies)
	{
		for (const FString& Source : Dependency.ReferencedBy)
		{
			// Add returns the index of the new flag, so numbering runs on across all dependencies.
			// Entries keep this index and not a pointer to the flag, because the array may move
			// its elements as it grows.
			const int32 Row = Hover->Add(0);
			Context.List->AddSlot().Padding(4.0f, 1.0f, 4.0f, 1.0f)[MakeRow(Source,
				ShortenSource(Source, Context.ContentPath), Dependency.ExternalPackage, Hover, Row)];
		}
	}
}

void SyncContentBrowserToPackage(const FString& PackagePath)
{
	int32 LastSlash = INDEX_NONE;
	// Cuts at the last slash, so "/Game/A/B" leads to "/Game/A"; a path without a slash is used
	// whole.
	const FString Folder = PackagePath.FindLastChar(TEXT('/'), LastSlash) ? PackagePath.Left(LastSlash) : PackagePath;
	FContentBrowserModule& ContentBrowser =
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	ContentBrowser.Get().SyncBrowserToFolders({Folder}, false, true, NAME_None, false);
}

#undef LOCTEXT_NAMESPACE
