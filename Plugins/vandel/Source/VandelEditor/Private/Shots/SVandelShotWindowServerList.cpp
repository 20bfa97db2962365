// The screenshot window's list of the chunk's pictures on the server: preview, download and delete.
#include "Shots/SVandelShotWindow.h"

#include "Widgets/SNullWidget.h"

void SVandelShotWindow::RefreshServerImages()
{
}

void SVandelShotWindow::RebuildServerList()
{
}

TSharedRef<SWidget> SVandelShotWindow::BuildServerListRow(const FString& FileName)
{
	return SNullWidget::NullWidget;
}

bool SVandelShotWindow::IsShotDownloaded(const FString& FileName) const
{
	return false;
}

FString SVandelShotWindow::ServerPicUrl(const FString& FileName) const
{
	return FString();
}

FReply SVandelShotWindow::OnServerImageClicked(FString FileName)
{
	return FReply::Handled();
}

void SVandelShotWindow::ShowImageBytes(const TArray<uint8>& Bytes)
{
}

FReply SVandelShotWindow::OnDownloadServerImage(FString FileName)
{
	return FReply::Handled();
}

FReply SVandelShotWindow::OnDeleteServerImage(FString FileName)
{
	return FReply::Handled();
}
