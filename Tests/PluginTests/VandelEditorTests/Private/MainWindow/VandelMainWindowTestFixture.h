// What the main window's tests share: the window opened on its own, its controls found as a user finds them, a
// remembered chunk selection and a pak upload that the test server holds open.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Testing/SlateTestDriver.h"

class FAutomationTestBase;
class FVandelServerWorld;
class SVandelPanel;
class SVandelWindow;
class SWidget;
class SWindow;

/** The chunk the packaging panel restores as selected, while this lives; empty for none. */
class FVandelRememberedChunk
{
public:
	explicit FVandelRememberedChunk(const FString& ChunkId);
	~FVandelRememberedChunk();

	FVandelRememberedChunk(const FVandelRememberedChunk&) = delete;
	FVandelRememberedChunk& operator=(const FVandelRememberedChunk&) = delete;
};

/** A top-level window holding a new main window widget, destroyed with this. */
class FVandelMainWindowUnderTest
{
public:
	FVandelMainWindowUnderTest();
	~FVandelMainWindowUnderTest();

	FVandelMainWindowUnderTest(const FVandelMainWindowUnderTest&) = delete;
	FVandelMainWindowUnderTest& operator=(const FVandelMainWindowUnderTest&) = delete;

	/** The window's first button that shows Text; null when there is none. */
	TSharedPtr<SWidget> FindButton(const FString& Text) const;
	/** Whether the button that shows Text can be clicked now (enabled and visible with all its ancestors). */
	bool CanUse(const FString& Text) const;
	bool Click(const FString& Text) const;
	/** The packaging panel is shown (with the top bar and the action rows) rather than the login form. */
	bool IsPanelShown() const;
	/** The panel, found in the window whether shown or not. */
	TSharedPtr<SVandelPanel> GetPanel() const;

	/** The login form's status line: its text and colour. */
	FString ReadLoginStatus() const;
	FLinearColor ReadLoginStatusColor() const;
	/** The packaging panel's status line: its text and colour. */
	FString ReadPanelStatus() const;
	FLinearColor ReadPanelStatusColor() const;
	/** The login form's account and password boxes. */
	TSharedRef<SWidget> GetUserBox() const;
	TSharedRef<SWidget> GetPasswordBox() const;
	TSharedRef<SWidget> GetRememberBox() const;

	/** The upper (.uasset) and lower (pak) progress lines. */
	float ReadUpperProgress() const;
	float ReadLowerProgress() const;

	TSharedRef<SWindow> GetWindow() const { return Window; }
	TSharedRef<SVandelWindow> GetContent() const { return Content; }

	FSlateTestDriver Driver;

private:
	TSharedRef<SWidget> FindLoginStatus() const;
	TSharedRef<SWidget> FindPanelStatus() const;

	TSharedRef<SVandelWindow> Content;
	TSharedRef<SWindow> Window;
};

/** A main window showing its packaging panel with the remembered chunk selected (empty for none). */
class FVandelPanelWindowUnderTest
{
public:
	explicit FVandelPanelWindowUnderTest(const FString& ChunkId);

	FVandelRememberedChunk Remembered;
	FVandelMainWindowUnderTest Window;
};

/**
 * Logs a developer in and starts the upload of the chunk's pak, whose first request the test server holds, so that
 * an upload runs until the test cancels it. False, with the reason on the test, when it did not start.
 */
bool StartHeldPakUpload(FAutomationTestBase& Test, const FVandelServerWorld& World, const FString& ChunkId);

/** The same for a backup of the chunk's source files: a backup job runs until the test cancels it. */
bool StartHeldBackup(FAutomationTestBase& Test, const FVandelServerWorld& World, const FString& ChunkId);

/** Writes an empty pak where the packager leaves the chunk's pak. */
void WritePak(const FString& ChunkId);

/** How many open windows carry exactly this title. */
int32 CountOpenWindows(const FString& Title);

#endif
