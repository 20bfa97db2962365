/*
 * Hosts the login form and the packaging panel in one content box and switches between them. Both
 * widgets are created once in Construct and kept, so logging out only swaps what is shown. A flag
 * set by the switch decides whether the bars around the content are visible. A timer drives the
 * uploader, while the panel reports transfer progress through a delegate into small arrays that
 * the two progress lines read.
 */
#include "MainWindow/SVandelWindow.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "MainWindow/SVandelLoginWidget.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"
#include "Styling/AppStyle.h"
#include "VandelLogin.h"
#include "VandelPackager.h"
#include "VandelSafeName.h"
#include "VandelUploader.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"

namespace
{
	// The period limits how precisely the progress reset below can happen.
	constexpr float TickPeriodSeconds = 0.5f;
	/** A progress value not reported again for longer than this falls back to 0 while nothing is uploading. */
	constexpr double ProgressHoldSeconds = 1.0;

	// The result indexes TransferProgress and TransferProgressTime, so it must stay below
	// NumProgressKinds; INDEX_NONE marks a transfer that has no line.
	int32 GetProgressIndex(EVandelTransferType Type)
	{
		switch (Type)
		{
		case EVandelTransferType::PakUpload:
			return 0;
		case EVandelTransferType::UAssetUpload:
			return 1;
		case EVandelTransferType::UAssetDownload:
			return 2;
		default:
			return INDEX_NONE;
		}
	}

	/** A 2-pixel line that always has a value, so it never shows the indeterminate animation. */
	TSharedRef<SWidget> MakeProgressLine(const TAttribute<EVisibility>& Visibility, TFunction<float()> GetFraction)
	{
		// clang-format off
		return SNew(SBox)
			.Visibility(Visibility)
			.HeightOverride(2.0f)
			[
				SNew(SProgressBar)
				.Percent_Lambda([GetFraction = MoveTemp(GetFraction)]() { return TOptional<float>(GetFraction()); })
			];
		// clang-format on
	}
}

SVandelWindow::~SVandelWindow() = default;

void SVandelWindow::Construct(const FArguments& InArgs)
{
	// Both views exist from the start; a successful login only triggers the switch.
	LoginWidget = SNew(SVandelLoginWidget).OnLoggedIn(FSimpleDelegate::CreateSP(this, &SVandelWindow::SwitchToPanel));
	Panel = SNew(SVandelPanel);

	// Slate polls this attribute, so flipping bPanelShown is enough to show or hide the bars and
	// lines.
	const TAttribute<EVisibility> PanelOnly = TAttribute<EVisibility>::CreateLambda(
		[this]() { return bPanelShown ? EVisibility::Visible : EVisibility::Collapsed; });
	// clang-format off
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(0.0f)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(16.0f, 10.0f)
			[
				SNew(SBox)
				.Visibility(PanelOnly)
				[
					MakeTopBar()
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBorder)
				.Visibility(PanelOnly)
				.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
				.BorderBackgroundColor(FLinearColor(0.10f, 0.10f, 0.12f, 1.0f))
				.Padding(FMargin(0.0f, 1.0f))
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SAssignNew(ContentBox, SBox)
				[
					LoginWidget.ToSharedRef()
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(12.0f, 8.0f, 12.0f, 6.0f)
			[
				SNew(SBox)
				.Visibility(PanelOnly)
				[
					MakeFirstActionRow()
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				MakeProgressLine(PanelOnly, [this]() { return FMath::Max(TransferProgress[1], TransferProgress[2]); })
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(12.0f, 8.0f, 12.0f, 10.0f)
			[
				SNew(SBox)
				.Visibility(PanelOnly)
				[
					MakeSecondActionRow()
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				MakeProgressLine(PanelOnly, [this]() { return TransferProgress[0]; })
			]
		]
	];
	// clang-format on

	if (Panel.IsValid())
	{
		// Bound weakly through CreateSP, so a report that arrives after this window is gone is not
		// delivered.
		Panel->SetTransferProgressDelegate(
			FOnVandelTransferProgress::CreateSP(this, &SVandelWindow::OnTransferProgress));
	}
	RegisterActiveTimer(TickPeriodSeconds, FWidgetActiveTimerDelegate::CreateSP(this, &SVandelWindow::OnTick));
}

void SVandelWindow::SwitchToLogin()
{
	bPanelShown = false;
	if (LoginWidget.IsValid())
	{
		ContentBox->SetContent(LoginWidget.ToSharedRef());
	}
}

void SVandelWindow::SwitchToPanel()
{
	bPanelShown = true;
	if (Panel.IsValid())
	{
		// Refreshed on each switch, so the chunk list is renewed before the panel comes into view.
		Panel->RefreshChunks();
		ContentBox->SetContent(Panel.ToSharedRef());
	}
}

FReply SVandelWindow::OnLogoutClicked()
{
	// The view changes at once, whatever the server answers; running transfers go on.
	FVandelLogin::Logout(FOnVandelLoginDone::CreateLambda([](bool, const FString&) {}));
	SwitchToLogin();
	return FReply::Handled();
}

EActiveTimerReturnType SVandelWindow::OnTick(double CurrentTime, float DeltaTime)
{
	FVandelUploader::Tick();
	if (FVandelUploader::IsUploading())
	{
		// Nothing is reset during an upload, so a slow transfer keeps its last value however long
		// the next report takes. Continue keeps the timer registered.
		return EActiveTimerReturnType::Continue;
	}
	const double Now = FPlatformTime::Seconds();
	for (int32 Index = 0; Index < NumProgressKinds; ++Index)
	{
		// With a last report at 10.0 s and ticks at 10.5, 11.0 and 11.5, the value falls to 0 at
		// 11.5, because exactly 1.0 s is not yet longer than the hold time.
		if (TransferProgress[Index] > 0.0f && Now - TransferProgressTime[Index] > ProgressHoldSeconds)
		{
			TransferProgress[Index] = 0.0f;
		}
	}
	return EActiveTimerReturnType::Continue;
}

void SVandelWindow::OnTransferProgress(EVandelTransferType Type, const FString& Subject, float Fraction,
	const FString& Text)
{
	const int32 Index = GetProgressIndex(Type);
	if (Index == INDEX_NONE)
	{
		// Must return before the arrays are touched, since INDEX_NONE is -1.
		return;
	}
	TransferProgress[Index] = Fraction;
	TransferProgressTime[Index] = FPlatformTime::Seconds();
}

bool SVandelWindow::HasPakForChunk(const FString& ChunkId) const
{
	// An id that could leave the pak folder names no pak; the empty id (no chunk) is one of them.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		return false;
	}
	// For the id 1001 this gives vandelcache/Paks/1001/pakchunk1001-Windows.pak below the project
	// folder.
	const FString PakFile = FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache/Paks"), ChunkId,
		FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId));
	return IFileManager::Get().FileExists(*PakFile);
}
