// What the sync, status and plug-in content tests share: a logged-in developer with two chunks on the test server,
// chunk files on both sides, and the file-selection window read and worked as the user sees it.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Styling/SlateTypes.h"
#include "VandelTestWorld.h"

class FAutomationTestBase;
class FVandelPanelUnderTest;
class FVandelSelectionUnderTest;
class SWidget;
class SWindow;

namespace VandelSyncTest
{
	/** The chunks the developer may edit. */
	inline const FString Chunk(TEXT("4001"));
	inline const FString OtherChunk(TEXT("4002"));
	inline const TCHAR* const ListPath = TEXT("/admin/developer/list-uasset");
	inline const TCHAR* const UploadPath = TEXT("/admin/developer/upload-uasset");
	inline const TCHAR* const DeletePath = TEXT("/admin/developer/delete-uasset");
	inline const TCHAR* const PluginManifestPath = TEXT("/api/plugin_content/manifest");
	/** 2024-03-05 07:09:30 UTC and a day later. */
	constexpr double Older = 1709622570.0;
	constexpr double Newer = Older + 86400.0;
}

/** A fresh project and server with a developer logged in who edits the two test chunks. */
class FVandelSyncWorld
{
public:
	explicit FVandelSyncWorld(FAutomationTestBase& Test, bool bLogIn = true);

	/** Stores a file of the chunk on the server with its time. */
	void PutServerFile(const FString& ChunkId, const FString& RelativePath, const FString& Text, double Mtime) const;
	/** The relative paths the server keeps for the chunk, sorted. */
	TArray<FString> ListServerFiles(const FString& ChunkId) const;
	/** The requests for Path the server has received, once everything sent so far has arrived. */
	int32 CountRequests(const FString& Path) const;

	FVandelServerWorld World;
	bool bReady = false;
};

/** Writes the chunk's manifest of its last synchronised state: path -> MD5. */
void WriteBaseManifest(const FVandelTestProject& Project, const FString& ChunkId, const TMap<FString, FString>& Md5s);

/** The main window on the packaging panel, with the chunk selected that the panel restores. */
struct FVandelSyncMainWindow
{
	explicit FVandelSyncMainWindow(const FString& ChunkId = VandelSyncTest::Chunk);

	/** Clicks the window's sync button and waits for the selection window. */
	TSharedPtr<FVandelSelectionUnderTest> StartSync(FAutomationTestBase& Test, const TCHAR* Button) const;

	FVandelRememberedChunk Remembered;
	FVandelMainWindowUnderTest Window;
};

/** The file-selection window, found among the open windows by its title. */
class FVandelSelectionUnderTest
{
public:
	/** Runs frames until a selection window is open; null when none opened within the bound. */
	static TSharedPtr<FVandelSelectionUnderTest> WaitForWindow();
	/** The open selection windows. */
	static int32 CountOpenWindows();

	explicit FVandelSelectionUnderTest(const TSharedRef<SWindow>& InWindow);

	FString ReadTitle() const;
	bool IsOpen() const;
	/** One line per file row: "name|category|source time|→|destination time", with "(hidden)" for a filtered row. */
	TArray<FString> ReadRows() const;
	/** The header cells' texts joined with "|"; empty when there is no header. */
	FString ReadHeader() const;
	/** Whether each file row is ticked, in list order. */
	TArray<bool> ReadTicks() const;
	bool SetTick(int32 Row, bool bTicked) const;
	ECheckBoxState ReadSelectAll() const;
	bool ClickSelectAll() const;
	bool PickFilter(const FString& Option) const;
	TArray<FString> ListFilterOptions() const;
	/** "on", "hidden" or "missing": the button as the user meets it. */
	FString Describe(const FString& Text) const;
	bool Click(const FString& Text) const;
	/** The user closes the window from its title bar. */
	void CloseFromTitleBar() const;
	/** The text block of the row's name. */
	TSharedPtr<SWidget> FindRowName(int32 Row) const;

	const TSharedRef<SWindow>& GetWindow() const { return Window; }

private:
	TArray<TSharedRef<SWidget>> GetRowWidgets() const;

	TSharedRef<SWindow> Window;
};

/** The selected chunk's status text in the chunk bar (of the panel under Root) and its colour. */
FString ReadChunkStatus(const TSharedRef<SWidget>& Root);
FLinearColor ReadChunkStatusColor(const TSharedRef<SWidget>& Root);
FString ReadChunkStatus(const FVandelPanelUnderTest& Panel);
FLinearColor ReadChunkStatusColor(const FVandelPanelUnderTest& Panel);
/** Runs frames until the chunk status shows Text; false when it did not within the bound. */
bool WaitForChunkStatus(const TSharedRef<SWidget>& Root, const FString& Text);
bool WaitForChunkStatus(const FVandelPanelUnderTest& Panel, const FString& Text);
/** Clicks the chunk's button in the chunk bar under Root, as the user selects or deselects it. */
bool ClickChunkButton(const TSharedRef<SWidget>& Root, const FString& ChunkId);
/** Runs frames until a text block under Root shows Text; false when none did within the bound. */
bool WaitForShown(const TSharedRef<SWidget>& Root, const FString& Text);

#endif
