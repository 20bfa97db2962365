// The main window's tools, each opened by a tool button of the action bar.
#include "MainWindow/SVandelWindow.h"

void SVandelWindow::OpenSettingsDialog()
{
}

FReply SVandelWindow::OnOpenFailedPakFolderClicked()
{
	return FReply::Handled();
}

FReply SVandelWindow::OnOpenPakFolderClicked()
{
	return FReply::Handled();
}

FReply SVandelWindow::OnOpenPackListClicked()
{
	return FReply::Handled();
}

FReply SVandelWindow::OpenToolBox()
{
	return FReply::Handled();
}

FReply SVandelWindow::OnMixChannelsClicked()
{
	return FReply::Handled();
}

FReply SVandelWindow::OpenSaveManagerFromToolBox()
{
	return FReply::Handled();
}

FReply SVandelWindow::OnPreviewClicked()
{
	return FReply::Handled();
}
