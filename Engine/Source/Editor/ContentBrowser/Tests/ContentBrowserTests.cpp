// The content browser of the headless editor: it records the folders it is asked to show.
#include "ContentBrowserModule.h"
#include "IContentBrowserSingleton.h"
#include "Modules/ModuleManager.h"
#include "Testing/ContentBrowserRecorder.h"

#include <gtest/gtest.h>

// Sends one sync with default options and one with every option reversed or filled in, so that a
// dropped or swapped value shows up.
TEST(ContentBrowser, RecordsEachFolderSyncWithItsOptions)
{
	// The recordings are shared by the whole process, so syncs from earlier code must be cleared
	// before counting.
	FContentBrowserRecorder::Reset();
	IContentBrowserSingleton& Browser =
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser")).Get();
	Browser.SyncBrowserToFolders({TEXT("/Game/A")});
	Browser.SyncBrowserToFolders({TEXT("/Game/B"), TEXT("/Game/C")}, true, false, TEXT("Browser2"), true);

	const TArray<FRecordedFolderSync> Syncs = FContentBrowserRecorder::GetFolderSyncs();
	// An assertion rather than an expectation: it ends the test before the indexing below could
	// run past the array.
	ASSERT_EQ(Syncs.Num(), 2);
	EXPECT_EQ(Syncs[0].Folders, TArray<FString>{TEXT("/Game/A")});
	EXPECT_TRUE(!Syncs[0].bAllowLockedBrowsers && Syncs[0].bFocusContentBrowser && Syncs[0].InstanceName.IsNone()
		&& !Syncs[0].bNewSpawnBrowser);
	EXPECT_EQ(Syncs[1].Folders, (TArray<FString>{TEXT("/Game/B"), TEXT("/Game/C")}));
	EXPECT_TRUE(Syncs[1].bAllowLockedBrowsers && !Syncs[1].bFocusContentBrowser
		&& Syncs[1].InstanceName == TEXT("Browser2") && Syncs[1].bNewSpawnBrowser);

	// Checks that clearing works and also leaves nothing behind for later tests.
	FContentBrowserRecorder::Reset();
	EXPECT_TRUE(FContentBrowserRecorder::GetFolderSyncs().IsEmpty());
}
