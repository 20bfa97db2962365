// The main window's tools, each opened by a tool button of the action bar.
#include "MainWindow/SVandelWindow.h"

FReply SVandelWindow::OnMixChannelsClicked()
{
	return FReply::Handled();
}
