// The plug-in update banner of the login form.
#include "MainWindow/SVandelLoginWidget.h"

void SVandelLoginWidget::CheckPluginUpdate()
{
}

FReply SVandelLoginWidget::OnPluginUpdateClicked()
{
	return FReply::Handled();
}

FReply SVandelLoginWidget::OnPluginUpdateLaterClicked()
{
	return FReply::Handled();
}
