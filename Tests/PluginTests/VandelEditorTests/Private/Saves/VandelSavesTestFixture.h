// What the save manager's and the backup window's tests share: each window hosted in a test window of its own, its
// lists, selectors and status line read as the user sees them, and save files in the local save folders.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Testing/SlateTestDriver.h"

class FVandelTestServer;
class SButton;
class SVandelBackupWindow;
class SVandelSaveWindow;
class SWidget;
class SWindow;

/** A top-level window holding one widget; this destroys it (and only it) unless the test closed it first. */
class FVandelHostWindow
{
public:
	FVandelHostWindow(const FString& Title, const TSharedRef<SWidget>& Content);
	/** A window that is already open, as the user opened it. */
	explicit FVandelHostWindow(const TSharedRef<SWindow>& OpenWindow);
	~FVandelHostWindow();

	FVandelHostWindow(const FVandelHostWindow&) = delete;
	FVandelHostWindow& operator=(const FVandelHostWindow&) = delete;

	/** The first button that shows Text; null when there is none. */
	TSharedPtr<SButton> FindButton(const FString& Text) const;
	/** Whether the button that shows Text can be clicked now. */
	bool CanUse(const FString& Text) const;
	bool Click(const FString& Text) const;
	/** The status line: the window's last text. */
	TSharedRef<SWidget> GetStatusLine() const;
	FString ReadStatus() const;
	FLinearColor ReadStatusColor() const;
	/** Runs frames until the status line shows Text; false when it did not within the bound. */
	bool WaitForStatus(const FString& Text) const;

	const TSharedRef<SWindow>& GetWindow() const { return Window; }

private:
	TSharedRef<SWindow> Window;
};

/** A save manager opened for a chunk id (empty for none). */
class FVandelSaveWindowUnderTest : public FVandelHostWindow
{
public:
	explicit FVandelSaveWindowUnderTest(const FString& ChunkId = FString());

	/** The rows of the local and the server list: each row's text ("a.sav   (1 KB)" or the placeholder). */
	TArray<FString> ReadLocalRows() const;
	TArray<FString> ReadServerRows() const;
	/** Runs frames until the server list shows Rows; false when it did not within the bound. */
	bool WaitForServerRows(const TArray<FString>& Rows) const;
	/** The button Label ("上传", "下载", "删除") of the first row whose text begins with FileName; null when there is none. */
	TSharedPtr<SButton> FindRowButton(bool bServer, const FString& FileName, const FString& Label) const;
	bool ClickRowButton(bool bServer, const FString& FileName, const FString& Label) const;

	/** The category buttons in order, and the one whose colour marks it selected ("" when none or several). */
	FString ReadSelectedCategory() const;
	/** The options of the location and scope selectors as listed. */
	TArray<FString> ListLocations() const;
	TArray<FString> ListScopes() const;
	bool PickLocation(const FString& Label) const;
	bool PickScope(const FString& Label) const;
	/** The text the closed selector shows. */
	FString ReadScope() const;

private:
	TArray<FString> ReadRows(int32 ListIndex) const;
	TSharedRef<SWidget> GetCombo(int32 Index) const;
};

/** The save folder of a category in the project ("SaveGames/<category>") or under the client's per-user folder. */
FString GetProjectSaveDir(const FString& Category);
FString GetLauncherSaveDir(const FString& Category);
/** Writes Size bytes of filler (or Text's UTF-8 bytes) as a local save; returns its full path. */
FString WriteSave(const FString& Folder, const FString& Name, int64 Size);
FString WriteSaveText(const FString& Folder, const FString& Name, const FString& Text);
/** A file's text; "<missing>" when there is no file. */
FString ReadTextOrMissing(const FString& Path);
/** The UTF-8 bytes of Text. */
TArray<uint8> Utf8Bytes(const FString& Text);

/** A backup window for a chunk id. */
class FVandelBackupWindowUnderTest : public FVandelHostWindow
{
public:
	explicit FVandelBackupWindowUnderTest(const FString& ChunkId);

	/** The entries of the backup list: each entry's text (a backup name or a placeholder). */
	TArray<FString> ReadEntries() const;
	/** The tint of the entry that shows Name; white when there is none. */
	FLinearColor ReadEntryTint(const FString& Name) const;
	bool ClickEntry(const FString& Name) const;
	bool WaitForEntries(const TArray<FString>& Entries) const;
	bool TypeName(const FString& Name) const;
	FString ReadName() const;
	float ReadProgress() const;
};

/**
 * The requests for Path that the server has received once everything the test's windows sent so far has arrived: a
 * request of its own makes the round trip first.
 */
int32 CountSettledRequests(FVandelTestServer& Server, const FString& Path);

#endif
