/*
 * Keeps notifications in one shared list: adding stamps an item with the application's time, and
 * Tick passes the current time to each.
 */
#include "Framework/Notifications/NotificationManager.h"

#include "Framework/Application/SlateApplication.h"

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	static FSlateNotificationManager Instance;
	return Instance;
}

TSharedPtr<SNotificationItem> FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	// Callers get null while notifications are turned off.
	if (!bAllowNotifications)
	{
		return nullptr;
	}
	// Without an application there is no clock, so the item starts at 0.
	const double Now = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetCurrentTime() : 0.0;
	const TSharedRef<SNotificationItem> Item = SNew(SNotificationItem, Info, Now);
	Notifications.Add(Item);
	return Item;
}

void FSlateNotificationManager::Tick()
{
	const double Now = FSlateApplication::Get().GetCurrentTime();
	for (const TSharedRef<SNotificationItem>& Item : Notifications)
	{
		Item->Tick(Now);
	}
}
