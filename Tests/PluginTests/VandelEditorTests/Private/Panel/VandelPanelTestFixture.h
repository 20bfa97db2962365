// What the packaging panel's tests share: the panel opened in a window of its own, its controls found as a user finds
// them, a session with the test's chunks, a remembered chunk selection and the chunk labels' cook rules.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Testing/SlateTestDriver.h"

/** The status line's colours. */
namespace VandelPanelTestColors
{
	inline const FLinearColor Working(0.9f, 0.9f, 0.3f, 1.0f);
	inline const FLinearColor Warning(1.0f, 0.65f, 0.2f, 1.0f);
	inline const FLinearColor Error(1.0f, 0.35f, 0.35f, 1.0f);
	inline const FLinearColor Success(0.25f, 0.85f, 0.35f, 1.0f);
	inline const FLinearColor Progress(0.9f, 0.9f, 0.9f, 1.0f);
}

class FVandelTestProject;
class SButton;
class SVandelPanel;
class SWidget;
class SWindow;

/** The chunk the next panel restores as selected (empty for none); the remembered value is removed at the end. */
class FVandelPanelRememberedChunk
{
public:
	explicit FVandelPanelRememberedChunk(const FString& ChunkId);
	~FVandelPanelRememberedChunk();

	FVandelPanelRememberedChunk(const FVandelPanelRememberedChunk&) = delete;
	FVandelPanelRememberedChunk& operator=(const FVandelPanelRememberedChunk&) = delete;

	/** The value the editor's per-project settings file holds on disk; unset when it holds none. */
	static TOptional<FString> ReadFromDisk();
};

/** A top-level window holding a new packaging panel, destroyed with this unless the test closed it before. */
class FVandelPanelUnderTest
{
public:
	FVandelPanelUnderTest();
	~FVandelPanelUnderTest();

	FVandelPanelUnderTest(const FVandelPanelUnderTest&) = delete;
	FVandelPanelUnderTest& operator=(const FVandelPanelUnderTest&) = delete;

	/** The first button that shows Text, or whose tool tip is Text; null when there is none. */
	TSharedPtr<SButton> FindButton(const FString& TextOrToolTip) const;
	/** "on" (can be clicked), "off" (shown, disabled), "hidden" or "missing": the control as the user meets it. */
	FString Describe(const FString& TextOrToolTip) const;
	/** Clicks the button as the user would; false when it cannot be clicked. */
	bool Click(const FString& TextOrToolTip) const;

	FString ReadStatus() const;
	FLinearColor ReadStatusColor() const;
	FString ReadHeader() const;
	FLinearColor ReadHeaderColor() const;
	/** The chunk buttons in order, each its id. */
	TArray<FString> ListChunkButtons() const;
	TSharedPtr<SButton> FindChunkButton(const FString& ChunkId) const;
	/** The chunk filter's combo box. */
	TSharedRef<SWidget> GetFilter() const;
	/** Whether the text is shown anywhere in the panel. */
	bool Shows(const FString& Text) const;

	/** Closes the panel's window now, releasing the panel. */
	void Close();

	TSharedRef<SVandelPanel> GetPanel() const { return Panel.ToSharedRef(); }
	TSharedRef<SWindow> GetWindow() const { return Window; }

	FSlateTestDriver Driver;

private:
	/** The panel's text that carries the tag. */
	TSharedRef<SWidget> FindTagged(FName Tag) const;

	TSharedPtr<SVandelPanel> Panel;
	TSharedRef<SWindow> Window;
};

/** Makes the test project's saved login a developer's with these chunks and owners ("id" -> "owner"), and loads it. */
void LoadPanelSession(const FVandelTestProject& Project, const TArray<FString>& ChunkIds,
	const TMap<FString, FString>& Owners = {});

/** "AlwaysCook" or "NeverCook": the cook rule of the chunk's label as saved on disk; "missing" without a label. */
FString ReadSavedCookRule(const FString& ChunkId);

#endif
