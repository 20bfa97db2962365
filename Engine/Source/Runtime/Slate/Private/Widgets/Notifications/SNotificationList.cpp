/*
 * Keeps a toast's description and marks it faded out once its time is up.
 */
#include "Widgets/Notifications/SNotificationList.h"

void SNotificationItem::Construct(const FArguments& InArgs, const FNotificationInfo& InInfo, double InCreationTime)
{
	Info = InInfo;
	CreationTime = InCreationTime;
}

void SNotificationItem::SetHyperlink(const FSimpleDelegate& InHyperlink, const TAttribute<FText>& InHyperlinkText)
{
	Info.Hyperlink = InHyperlink;
	if (InHyperlinkText.IsSet())
	{
		Info.HyperlinkText = InHyperlinkText;
	}
}

void SNotificationItem::Tick(double CurrentTime)
{
	// Created at 10 with a fade-in of 0.5 and an expiry of 5, it fades at 15.5.
	if (Info.bFireAndForget && CurrentTime >= CreationTime + Info.FadeInDuration + Info.ExpireDuration)
	{
		bFadedOut = true;
	}
}
