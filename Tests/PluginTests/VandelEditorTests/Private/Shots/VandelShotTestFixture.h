// What the screenshot window's tests share: the window opened from the main window and read as the user sees it, and
// the viewports a capture reads.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Saves/VandelSavesTestFixture.h"
#include "UnrealClient.h"

class SCheckBox;
class SLevelViewport;
class UWorld;

/**
 * What the screenshot window is opened from: a logged-in main window showing its panel with the chunk selected (a saved
 * login without a cookie when nobody has logged in). The main window is closed with this.
 */
class FVandelShotOpener
{
public:
	explicit FVandelShotOpener(const FString& ChunkId);

	/** Clicks "截图"; the screenshot window it opened, or a window that was never shown when none opened. */
	TSharedRef<SWindow> ClickScreenshot() const;
	/** The main window; null once closed. */
	const FVandelMainWindowUnderTest* GetMainWindow() const { return Main.IsValid() ? &Main->Window : nullptr; }
	void CloseMainWindow() { Main.Reset(); }

private:
	FString ChunkId;
	TUniquePtr<FVandelPanelWindowUnderTest> Main;
};

/** The screenshot window of a chunk, opened by clicking "截图" in the main window, and read as the user sees it. */
class FVandelShotWindowUnderTest : public FVandelShotOpener, public FVandelHostWindow
{
public:
	explicit FVandelShotWindowUnderTest(const FString& ChunkId);

	/** The category whose button shows the selected colour ("" when none or several). */
	FString ReadSelectedCategory() const;
	bool ClickCategory(const FString& Category) const;
	bool IsPortrait() const;
	bool SetPortrait(bool bPortrait) const;
	/** The file name shown beside "文件名:". */
	FString ReadFileName() const;
	bool TypeName(const FString& Name) const;
	/** Types into a scene chunk's description box. */
	bool TypeSceneText(const FString& Text) const;
	/** Whether the widget that shows Text is visible, with all its ancestors. */
	bool IsShown(const FString& Text) const;
	/** The scene rows as the combo box lists them, the text it shows closed, and a pick. */
	TArray<FString> ListSceneRows() const;
	FString ReadSceneRow() const;
	bool PickSceneRow(const FString& Row) const;

	/** The preview as drawn: its brush's image size and resource (null before the first picture). */
	FIntPoint ReadPreviewSize() const;
	const UObject* ReadPreviewResource() const;
	/** The names of the server list's rows, in order, and the number of separators between them. */
	TArray<FString> ReadServerRows() const;
	int32 CountServerRowSeparators() const;
	/** The button whose tooltip is ToolTip ("下载到本地 a.png", "删除 a.png"); null when there is none. */
	TSharedPtr<SWidget> FindByToolTip(const FString& ToolTip) const;
	bool ClickByToolTip(const FString& ToolTip) const;
	/** The colour of a row's name: white while it is the selected row. */
	FLinearColor ReadRowNameColor(const FString& FileName) const;

private:
	TSharedRef<SCheckBox> GetPortraitBox() const;
	TSharedRef<SWidget> GetSceneCombo() const;
};

/** The viewports a capture can find: a play session's and the level editor's; all closed again at the end. */
class FVandelCaptureViewports
{
public:
	FVandelCaptureViewports();
	~FVandelCaptureViewports();

	FViewport& OpenLevelViewport(FIntPoint Size, const TArray<FColor>& Pixels);
	void StartPlay(FIntPoint Size, const TArray<FColor>& Pixels);
	void StopPlay();

private:
	TSharedPtr<SLevelViewport> Level;
	FViewport GameViewport{nullptr};
	UWorld* PlayWorld = nullptr;
};

/** The category names of the window, in order. */
extern const TArray<FString> ShotCategories;

/** A scene chunk's DataTable with these rows, in memory. */
void MakeShotSceneTable(const FString& ChunkId, const TArray<FString>& Rows);

/** The window's preferences file, "shot_ui.txt" in the project's cache folder. */
FString GetShotPrefsPath();

#endif
