#pragma once

// Not part of the engine: what the content browser was asked to show. No browser exists here; tests read the record.

#include "CoreMinimal.h"

struct FRecordedFolderSync
{
	TArray<FString> Folders;
	bool bAllowLockedBrowsers = false;
	bool bFocusContentBrowser = false;
	FName InstanceName;
	bool bNewSpawnBrowser = false;
};

struct CONTENTBROWSER_API FContentBrowserRecorder
{
	/** Every folder sync since start-up or the last Reset, oldest first. */
	static TArray<FRecordedFolderSync> GetFolderSyncs();
	static void Reset();
};
