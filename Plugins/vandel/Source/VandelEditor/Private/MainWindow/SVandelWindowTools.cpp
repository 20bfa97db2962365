// The main window's tools, each opened by a tool button of the action bar.
#include "MainWindow/SVandelWindow.h"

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
