#pragma once

#include "CoreMinimal.h"
#include "Widgets/Notifications/SNotificationList.h"

/** Shows toasts. Every toast added is kept in order, so tests can read what the user was told. */
class SLATE_API FSlateNotificationManager
{
public:
	static FSlateNotificationManager& Get();

	TSharedPtr<SNotificationItem> AddNotification(const FNotificationInfo& Info);
	void SetAllowNotifications(const bool bAllow) { bAllowNotifications = bAllow; }
	bool AreNotificationsAllowed() const { return bAllowNotifications; }

	/** Called by the application's tick: toasts whose time is up fade out. */
	void Tick();

	/** Stand-in: every toast shown since start-up or the last reset, oldest first. */
	const TArray<TSharedRef<SNotificationItem>>& GetNotifications() const { return Notifications; }
	void ResetNotifications() { Notifications.Reset(); }

private:
	TArray<TSharedRef<SNotificationItem>> Notifications;
	bool bAllowNotifications = true;
};
