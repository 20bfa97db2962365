/*
 * Stands in for a visible content browser by logging requests. The singleton that the module hands
 * out appends each folder sync to one shared array, and FContentBrowserRecorder reads or clears
 * that array.
 */
#include "ContentBrowserModule.h"

#include "IContentBrowserSingleton.h"
#include "Modules/ModuleManager.h"
#include "Testing/ContentBrowserRecorder.h"

namespace
{
	// Lives outside the singleton, so the recordings survive a module shutdown and the static
	// recorder functions can reach them without the module.
	TArray<FRecordedFolderSync> FolderSyncs;

	/** Records what it is asked to show: there is no browser to show it in. */
	class FRecordingContentBrowserSingleton : public IContentBrowserSingleton
	{
	public:
		virtual void SyncBrowserToFolders(const TArray<FString>& FolderList, bool bAllowLockedBrowsers,
			bool bFocusContentBrowser, const FName& InstanceName, bool bNewSpawnBrowser) override
		{
			FRecordedFolderSync& Sync = FolderSyncs.AddDefaulted_GetRef();
			Sync.Folders = FolderList;
			Sync.bAllowLockedBrowsers = bAllowLockedBrowsers;
			Sync.bFocusContentBrowser = bFocusContentBrowser;
			Sync.InstanceName = InstanceName;
			Sync.bNewSpawnBrowser = bNewSpawnBrowser;
		}
	};
}

void FContentBrowserModule::StartupModule()
{
	ContentBrowserSingleton = MakeUnique<FRecordingContentBrowserSingleton>();
}

void FContentBrowserModule::ShutdownModule()
{
	ContentBrowserSingleton.Reset();
}

IContentBrowserSingleton& FContentBrowserModule::Get() const
{
	// Holds only between StartupModule and ShutdownModule.
	check(ContentBrowserSingleton.IsValid());
	return *ContentBrowserSingleton;
}

TArray<FRecordedFolderSync> FContentBrowserRecorder::GetFolderSyncs()
{
	// Returns a copy, so a caller's list is not changed by later syncs or by Reset.
	return FolderSyncs;
}

void FContentBrowserRecorder::Reset()
{
	FolderSyncs.Empty();
}

IMPLEMENT_MODULE(FContentBrowserModule, ContentBrowser)
