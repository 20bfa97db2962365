/*
 * Builds the chunk bar from the login session and handles filtering, selecting and scrolling to a
 * chunk. BuildChunkBar creates a new widget tree, which its callers put into ChunkBarBox; a
 * changed filter or newly fetched owners replace the whole bar. A click on a chunk only changes
 * SelectedChunkId, which the header and button colours read through lambdas, and saves it for the
 * next editor start. Each build replaces the widget pointers kept in the panel, so the status
 * check and the scroll must run after it.
 */
#include "Panel/SVandelPanel.h"

#include "Containers/Ticker.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/ConfigCacheIni.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelPanel"

namespace
{
	const FLinearColor HeaderColor(0.8f, 0.8f, 0.8f, 1.0f);
	const FLinearColor SelectedHeaderColor(0.25f, 0.9f, 0.4f, 1.0f);
	const FLinearColor SelectedButtonTint(0.15f, 0.55f, 0.25f, 1.0f);
	const FLinearColor OwnerColor(0.6f, 0.6f, 0.6f, 1.0f);
	const FLinearColor NoChunksColor(0.95f, 0.75f, 0.35f, 1.0f);
	const FLinearColor UploadPendingColor(0.3f, 0.7f, 0.95f, 1.0f);
	const FLinearColor DownloadPendingColor(1.0f, 0.7f, 0.2f, 1.0f);

	// The empty first entry means no filter. The others are matched against the start of an id, so
	// 40 keeps 4001 and drops 4101.
	const TCHAR* const PrefixOptions[] = {TEXT(""), TEXT("20"), TEXT("30"), TEXT("40"), TEXT("50"), TEXT("60"),
		TEXT("70"), TEXT("80"), TEXT("90")};

	/** The scroll to the selected button waits until the button has been laid out, but never longer than this. */
	constexpr double ScrollLayoutWaitSeconds = 0.6;
	// Upper limit for a button that never reports a size; the scroll is then tried anyway and the
	// waiting ends.
	constexpr double ScrollGiveUpWaitSeconds = 2.0;

	/** The owner the session knows for the chunk; empty when none. */
	FString FindOwner(const FString& ChunkId)
	{
		// The session may know no owner for a chunk, for instance before the owners were fetched,
		// so a missing entry is a normal case.
		const FString* const Owner = FVandelLogin::GetSession().ChunkOwners.Find(ChunkId);
		return Owner ? *Owner : FString();
	}

	FText PrefixOptionText(const FString& Prefix)
	{
		return Prefix.IsEmpty() ? LOCTEXT("AllChunks", "全部")
								: FText::FromString(FString::Printf(TEXT("%s 开头"), *Prefix));
	}

	/** A pending-files button of the header: collapsed until a status check finds files, its label white under the pointer. */
	TSharedRef<SButton> MakePendingButton(TSharedPtr<STextBlock>& OutLabel, const FLinearColor& LabelColor,
		const FText& ToolTip, const FOnClicked& OnClicked)
	{
		// clang-format off
		const TSharedRef<STextBlock> Label = SNew(STextBlock)
			.Font(FCoreStyle::GetDefaultFontStyle("Bold", 11))
			.ColorAndOpacity(LabelColor);
		// clang-format on
		OutLabel = Label;
		// The hover handlers hold the label weakly and do nothing once it is gone.
		const TWeakPtr<STextBlock> WeakLabel = Label;
		// clang-format off
		return SNew(SButton)
			.ButtonStyle(&FAppStyle::Get(), "NoBorder")
			.ContentPadding(FMargin(2.0f, 0.0f, 2.0f, 0.0f))
			.Visibility(EVisibility::Collapsed)
			.ToolTipText(ToolTip)
			.OnClicked(OnClicked)
			.OnHovered_Lambda([WeakLabel]()
			{
				if (const TSharedPtr<STextBlock> Pinned = WeakLabel.Pin())
				{
					Pinned->SetColorAndOpacity(FLinearColor::White);
				}
			})
			.OnUnhovered_Lambda([WeakLabel, LabelColor]()
			{
				if (const TSharedPtr<STextBlock> Pinned = WeakLabel.Pin())
				{
					Pinned->SetColorAndOpacity(LabelColor);
				}
			})
			[
				Label
			];
		// clang-format on
	}
}

TSharedRef<SWidget> SVandelPanel::BuildChunkBar()
{
	TArray<FString> ChunkList;
	for (const FString& ChunkId : FVandelLogin::GetSession().ChunkIds)
	{
		// Works on the session's list without changing it, so clearing the filter brings the
		// hidden chunks back.
		if (ChunkPrefixFilter.IsEmpty() || ChunkId.StartsWith(ChunkPrefixFilter, ESearchCase::IgnoreCase))
		{
			ChunkList.Add(ChunkId);
		}
	}
	// Counted after filtering and captured by value in the header text. It stays correct because a
	// changed filter rebuilds the bar.
	const int32 ListedCount = ChunkList.Num();

	// The combo box keeps a pointer to its options, so they live as long as the bar's widgets do.
	const TSharedRef<TArray<TSharedPtr<FString>>> FilterOptions = MakeShared<TArray<TSharedPtr<FString>>>();
	for (const TCHAR* const Prefix : PrefixOptions)
	{
		FilterOptions->Add(MakeShared<FString>(Prefix));
	}

	// These replace the buttons of an earlier bar and start collapsed, so what a previous status
	// check showed is lost with the old ones.
	UploadPendingButton = MakePendingButton(UploadPendingText, UploadPendingColor,
		LOCTEXT("UploadPendingTip", "上传本地较新/服务器缺失的文件"),
		FOnClicked::CreateSP(this, &SVandelPanel::OnUploadPendingClicked));
	DownloadPendingButton = MakePendingButton(DownloadPendingText, DownloadPendingColor,
		LOCTEXT("UpdatePendingTip", "下载服务器较新/本地缺失的文件"),
		FOnClicked::CreateSP(this, &SVandelPanel::OnDownloadPendingClicked));

	const TSharedRef<SVerticalBox> Bar = SNew(SVerticalBox);
	// clang-format off
	Bar->AddSlot()
	.AutoHeight()
	.Padding(0.0f, 0.0f, 0.0f, 4.0f)
	[
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SAssignNew(ChunkHeaderText, STextBlock)
			.Tag(TEXT("VandelChunkHeader"))
			.Font(FCoreStyle::GetDefaultFontStyle("Bold", 12))
			.Text_Lambda([this, ListedCount]()
			{
				// Evaluated while the bar is shown, so selecting a chunk switches the header from
				// the count to the id and its owner without a rebuild.
				if (SelectedChunkId.IsEmpty())
				{
					const FString FilterText = ChunkPrefixFilter.IsEmpty() ? FString() : FString::Printf(TEXT(" [前缀%s]"), *ChunkPrefixFilter);
					return FText::FromString(FString::Printf(TEXT("许可 Chunk (%d 个)%s"), ListedCount, *FilterText));
				}
				const FString Owner = FindOwner(SelectedChunkId);
				return FText::FromString(FString::Printf(TEXT("Chunk %s  %s"), *SelectedChunkId, Owner.IsEmpty() ? TEXT("未分配") : *Owner));
			})
			.ColorAndOpacity_Lambda([this]() { return FSlateColor(SelectedChunkId.IsEmpty() ? HeaderColor : SelectedHeaderColor); })
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(8.0f, 0.0f, 0.0f, 0.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			[
				SAssignNew(ChunkStatusText, STextBlock)
				.Tag(TEXT("VandelChunkStatus"))
				.Font(FCoreStyle::GetDefaultFontStyle("Regular", 11))
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				UploadPendingButton.ToSharedRef()
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				DownloadPendingButton.ToSharedRef()
			]
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		[
			SNew(SSpacer)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			BuildPluginContentWidget()
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(12.0f, 0.0f, 0.0f, 0.0f)
		[
			SNew(SComboBox<TSharedPtr<FString>>)
			.OptionsSource(&FilterOptions.Get())
			.ContentPadding(FMargin(6.0f, 2.0f, 6.0f, 2.0f))
			.ToolTipText(LOCTEXT("ChunkFilterTip", "按 chunk 前缀筛选"))
			.OnGenerateWidget_Lambda([FilterOptions](TSharedPtr<FString> Option)
			{
				// The body does not use the captured FilterOptions; the capture is what keeps the
				// array alive for the combo box after BuildChunkBar returns.
				return SNew(STextBlock)
					.Font(FCoreStyle::GetDefaultFontStyle("Regular", 11))
					.Text(PrefixOptionText(Option.IsValid() ? *Option : FString()));
			})
			.OnSelectionChanged_Lambda([this](TSharedPtr<FString> Option, ESelectInfo::Type)
			{
				// The filter has to be stored before the refresh, because BuildChunkBar reads it.
				// The rebuilt combo box has no selected item of its own and shows the choice
				// through its text, which reads ChunkPrefixFilter.
				ChunkPrefixFilter = Option.IsValid() ? *Option : FString();
				RefreshChunks();
			})
			[
				SNew(STextBlock)
				.Font(FCoreStyle::GetDefaultFontStyle("Regular", 11))
				.Text_Lambda([this]() { return PrefixOptionText(ChunkPrefixFilter); })
			]
		]
	];
	// clang-format on
	if (ChunkList.IsEmpty())
	{
		// clang-format off
		Bar->AddSlot()
		.AutoHeight()
		.Padding(8.0f, 6.0f, 8.0f, 6.0f)
		[
			SNew(STextBlock)
			.AutoWrapText(true)
			.ColorAndOpacity(NoChunksColor)
			.Text(LOCTEXT("NoChunks", "当前账号还没有任何编辑许可。\n请联系我们获取编辑许可（提供你的账号名），授权后重新登录即可看到许可的 chunk。"))
		];
		// clang-format on
		return Bar;
	}

	// The entries are weak pointers to the previous bar's buttons. Without clearing, chunks that
	// the filter now hides would keep stale entries.
	ChunkButtons.Empty();
	const TSharedRef<SWrapBox> Wrap = SNew(SWrapBox).UseAllottedSize(true);
	for (const FString& ChunkId : ChunkList)
	{
		const FString Owner = FindOwner(ChunkId);
		// The line break is part of the owner text, so a chunk without an owner gets a one-line
		// tooltip instead of an empty second line.
		const FString OwnerLine = Owner.IsEmpty() ? FString() : FString::Printf(TEXT("\n所属: %s"), *Owner);
		// clang-format off
		const TSharedRef<SButton> Button = SNew(SButton)
			.ButtonColorAndOpacity_Lambda([this, ChunkId]()
			{
				// Compares without case, as OnChunkClicked does, so the highlighted button is the
				// one a second click would deselect.
				return FSlateColor(!SelectedChunkId.IsEmpty() && SelectedChunkId.Equals(ChunkId, ESearchCase::IgnoreCase) ? SelectedButtonTint : FLinearColor::White);
			})
			.ContentPadding(FMargin(10.0f, 4.0f, 10.0f, 4.0f))
			.ToolTipText(FText::FromString(FString::Printf(TEXT("Chunk %s (Content/%s/%s)%s"), *ChunkId, *FVandelChunkTools::ChunkCategory(ChunkId), *ChunkId, *OwnerLine)))
			.OnClicked(this, &SVandelPanel::OnChunkClicked, ChunkId)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				.HAlign(HAlign_Center)
				[
					SNew(STextBlock)
					.Font(FCoreStyle::GetDefaultFontStyle("Bold", 12))
					.Text(FText::FromString(ChunkId))
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.HAlign(HAlign_Center)
				.Padding(0.0f, 1.0f, 0.0f, 0.0f)
				[
					SNew(SBox)
					.MaxDesiredWidth(64.0f)
					[
						SNew(STextBlock)
						.Font(FCoreStyle::GetDefaultFontStyle("Regular", 9))
						.ColorAndOpacity(OwnerColor)
						.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
						.Text(FText::FromString(Owner))
					]
				]
			];
		Wrap->AddSlot()
		.Padding(3.0f)
		[
			Button
		];
		// clang-format on
		ChunkButtons.Add(ChunkId, Button);
	}
	// clang-format off
	Bar->AddSlot()
	.FillHeight(1.0f)
	[
		SAssignNew(ChunkScrollBox, SScrollBox)
		+ SScrollBox::Slot()
		[
			Wrap
		]
	];
	// clang-format on
	if (!SelectedChunkId.IsEmpty())
	{
		// The status text and pending buttons were just replaced by blank ones, so the check has
		// to run again for the current selection. It comes last, when the new widgets are already
		// stored in the panel.
		CheckSelectedChunkStatus();
	}
	return Bar;
}

void SVandelPanel::RefreshChunks()
{
	if (ChunkBarBox.IsValid())
	{
		// The bar is rebuilt at once with the owners known so far, so the chunks are visible while
		// a fetch is still running.
		ChunkBarBox->SetContent(BuildChunkBar());
	}
	const FVandelSession& Session = FVandelLogin::GetSession();
	// Owners are fetched only when a logged-in session with a token has none, so changing the
	// filter does not repeat the request once they are known.
	if (Session.bLoggedIn && !Session.Token.IsEmpty() && Session.ChunkOwners.IsEmpty())
	{
		FVandelLogin::FetchChunkOwners(FOnVandelLoginDone::CreateSP(this, &SVandelPanel::OnOwnersFetched));
	}
}

void SVandelPanel::OnOwnersFetched(bool bOk, const FString& Message)
{
	// Rebuilds the bar directly, whether or not the fetch succeeded. Calling RefreshChunks instead
	// would start another fetch each time the owners came back empty, without end.
	if (ChunkBarBox.IsValid())
	{
		ChunkBarBox->SetContent(BuildChunkBar());
	}
}

FReply SVandelPanel::OnChunkClicked(FString ChunkId)
{
	// A click on the selected chunk clears the selection: with 4001 selected, clicking 4001 leaves
	// an empty id, while clicking 4002 selects 4002.
	SelectedChunkId = SelectedChunkId.Equals(ChunkId, ESearchCase::IgnoreCase) ? FString() : ChunkId;
	if (GConfig)
	{
		// The empty id is stored as well, so a deselected chunk does not return at the next start.
		// The flush writes the file now and keeps it in the config cache.
		GConfig->SetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), *SelectedChunkId, GEditorPerProjectIni);
		GConfig->Flush(false, GEditorPerProjectIni);
	}
	if (ChunkBarBox.IsValid())
	{
		// The buttons stay the same and only what their attributes read has changed, so a repaint
		// is requested instead of a rebuild, which would also lose the scroll position.
		ChunkBarBox->Invalidate(EInvalidateWidgetReason::Paint);
	}
	CheckSelectedChunkStatus();
	return FReply::Handled();
}

void SVandelPanel::ScrollToSelectedChunk()
{
	if (!ChunkScrollBox.IsValid() || SelectedChunkId.IsEmpty())
	{
		return;
	}
	// A remembered chunk has no button when the session does not list it; there is then nothing to
	// scroll to.
	const TWeakPtr<SWidget>* const Found = ChunkButtons.Find(SelectedChunkId);
	const TSharedPtr<SWidget> Button = Found ? Found->Pin() : nullptr;
	if (!Button.IsValid())
	{
		return;
	}
	// The scroll box is held weakly so that a replaced bar ends the wait. The ticker keeps the
	// button itself alive until it finishes.
	const TWeakPtr<SScrollBox> WeakScrollBox = ChunkScrollBox;
	double Elapsed = 0.0;
	FTSTicker::GetCoreTicker().AddTicker(
		FTickerDelegate::CreateLambda([WeakScrollBox, Button, Elapsed](float DeltaTime) mutable
	{
		// Elapsed is the lambda's own copy, kept from tick to tick because the lambda is mutable.
		Elapsed += DeltaTime;
		const TSharedPtr<SScrollBox> ScrollBox = WeakScrollBox.Pin();
		if (!ScrollBox.IsValid() || !Button.IsValid())
		{
			return false;
		}
		const FVector2D Size = Button->GetTickSpaceGeometry().GetAbsoluteSize();
		// A button that has not been laid out yet has no real size, and scrolling to it would use
		// a meaningless position.
		const bool bLaidOut = Size.X > 1.0 && Size.Y > 1.0;
		// A button laid out after 0.1 seconds is scrolled to on the first tick past 0.6 seconds;
		// one that never gets a size is tried on the first tick past 2 seconds. Returning false
		// removes the ticker, so the scroll happens once.
		if ((bLaidOut && Elapsed > ScrollLayoutWaitSeconds) || Elapsed > ScrollGiveUpWaitSeconds)
		{
			// Jumps without animation and puts the button in the middle of the visible area, with
			// its neighbours around it.
			ScrollBox->ScrollDescendantIntoView(Button, false, EDescendantScrollDestination::Center, 0.0f);
			return false;
		}
		return true;
	}));
}

#undef LOCTEXT_NAMESPACE
