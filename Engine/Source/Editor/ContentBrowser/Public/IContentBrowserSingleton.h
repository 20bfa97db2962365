#pragma once

#include "CoreMinimal.h"

/** The editor's content browsers. */
class IContentBrowserSingleton
{
public:
	virtual ~IContentBrowserSingleton() = default;

	/**
	 * Shows the folders in a content browser: a locked browser only when allowed, the named browser instance when one
	 * is given, a newly spawned browser when asked; bFocusContentBrowser brings it to the front.
	 */
	virtual void SyncBrowserToFolders(const TArray<FString>& FolderList, bool bAllowLockedBrowsers = false,
		bool bFocusContentBrowser = true, const FName& InstanceName = FName(), bool bNewSpawnBrowser = false) = 0;
};
