// The plug-in update banner of the login form.
#include "MainWindow/SVandelLoginWidget.h"

#include "Async/Async.h"
#include "MainWindow/VandelPluginUpdater.h"
#include "Misc/MessageDialog.h"
#include "VandelLogin.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	/** Runs Work on the widget in a game-thread task of its own, unless the widget is gone by then. */
	void PostToWidget(const TWeakPtr<SVandelLoginWidget>& WeakWidget, TFunction<void(SVandelLoginWidget&)> Work)
	{
		// The widget is pinned inside the task and not when it is posted, so one destroyed in
		// between is skipped. The pin also keeps it alive while Work runs.
		AsyncTask(ENamedThreads::GameThread, [WeakWidget, Work = MoveTemp(Work)]()
		{
			if (const TSharedPtr<SVandelLoginWidget> Widget = WeakWidget.Pin())
			{
				Work(*Widget);
			}
		});
	}
}

void SVandelLoginWidget::CheckPluginUpdate()
{
	// SharedThis works although this is called from Construct, because SNew puts the widget under
	// shared ownership before constructing it.
	const TWeakPtr<SVandelLoginWidget> WeakWidget = SharedThis(this);
	FVandelPluginUpdater::CheckForUpdate(FVandelLogin::GetServerUrl(), [WeakWidget](const FVandelPluginUpdateInfo& Info)
	{ PostToWidget(WeakWidget, [Info](SVandelLoginWidget& Widget) { Widget.OfferPluginUpdate(Info); }); });
}

void SVandelLoginWidget::OfferPluginUpdate(const FVandelPluginUpdateInfo& Info)
{
	// A failed check is not the user's business: the form simply shows no banner.
	if (!Info.bHasUpdate)
	{
		return;
	}
	// Kept in members because the download starts later, from a button click that carries no
	// update data.
	LatestVersion = Info.Version;
	DownloadUrl = Info.Url;
	UpdateNotes = Info.Notes;
	UpdateSizeBytes = Info.SizeBytes;
	FString Text = FString::Printf(TEXT("发现插件新版本 v%s"), *Info.Version);
	if (!Info.Notes.IsEmpty())
	{
		Text += TEXT("\n") + Info.Notes;
	}
	Text += TEXT("\n点击「立即更新」下载更新包；下载完请退出工程，手动解压替换（Content 不会被删）。");
	if (UpdateText.IsValid())
	{
		UpdateText->SetText(FText::FromString(Text));
	}
	if (UpdateBanner.IsValid())
	{
		UpdateBanner->SetVisibility(EVisibility::Visible);
	}
}

FReply SVandelLoginWidget::OnPluginUpdateClicked()
{
	// Refuses a second start while a download runs, and a click when the offer brought no address.
	if (bUpdating || DownloadUrl.IsEmpty())
	{
		return FReply::Handled();
	}
	// Set before StartDownload so that the bar shows from the first report on. Reports are queued
	// as tasks, so they do not run inside this handler.
	bUpdating = true;
	UpdateProgress = 0.0f;
	if (UpdateButton.IsValid())
	{
		UpdateButton->SetEnabled(false);
	}
	if (UpdateText.IsValid())
	{
		UpdateText->SetText(FText::FromString(FString::Printf(TEXT("正在更新插件 v%s ..."), *LatestVersion)));
	}
	// A download under way when the window closes still saves its archive; only its reports are dropped.
	const TWeakPtr<SVandelLoginWidget> WeakWidget = SharedThis(this);
	FVandelPluginUpdater::StartDownload(LatestVersion, DownloadUrl, UpdateSizeBytes,
		[WeakWidget](float Percent, const FString& Text)
	{
		PostToWidget(WeakWidget, [Percent, Text](SVandelLoginWidget& Widget)
		{
			Widget.UpdateProgress = Percent;
			if (Widget.UpdateText.IsValid())
			{
				Widget.UpdateText->SetText(FText::FromString(Text));
			}
		});
	}, [WeakWidget](bool bOk, const FString& Message)
	{
		PostToWidget(WeakWidget, [bOk, Message](SVandelLoginWidget& Widget)
		{
			// Success and failure both end here. Clearing the flag hides the bar and lets the
			// button start another download, as DownloadUrl is still set.
			Widget.bUpdating = false;
			Widget.UpdateProgress = bOk ? 100.0f : 0.0f;
			if (Widget.UpdateButton.IsValid())
			{
				Widget.UpdateButton->SetEnabled(true);
			}
			if (Widget.UpdateText.IsValid())
			{
				Widget.UpdateText->SetText(FText::FromString(Message));
			}
			// Comes last because the dialog blocks this task until it is answered, while the form
			// behind it must already show the final state.
			FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(Message));
		});
	});
	return FReply::Handled();
}

// Only hides the banner: a running download goes on and still ends with its message dialog.
FReply SVandelLoginWidget::OnPluginUpdateLaterClicked()
{
	if (UpdateBanner.IsValid())
	{
		UpdateBanner->SetVisibility(EVisibility::Collapsed);
	}
	return FReply::Handled();
}
