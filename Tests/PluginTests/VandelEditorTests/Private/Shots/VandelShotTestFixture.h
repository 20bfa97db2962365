// What the screenshot window's tests share: the window hosted in a test window of its own and read as the user sees it.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Saves/VandelSavesTestFixture.h"

class SCheckBox;

/** A screenshot window for a chunk id, with the main window's two icon actions when given. */
class FVandelShotWindowUnderTest : public FVandelHostWindow
{
public:
	explicit FVandelShotWindowUnderTest(const FString& ChunkId,
		const FSimpleDelegate& OnOpenIconFolder = FSimpleDelegate(),
		const FSimpleDelegate& OnUploadIcons = FSimpleDelegate());

	/** The status line, above the icon buttons. */
	FString ReadStatus() const;
	FLinearColor ReadStatusColor() const;
	bool WaitForStatus(const FString& Text) const;

	/** The category whose button shows the selected colour ("" when none or several). */
	FString ReadSelectedCategory() const;
	bool ClickCategory(const FString& Category) const;
	bool IsPortrait() const;
	bool SetPortrait(bool bPortrait) const;
	/** The file name shown beside "文件名:". */
	FString ReadFileName() const;
	bool TypeName(const FString& Name) const;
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
	TSharedRef<SWidget> GetShotStatusLine() const;
	TSharedRef<SCheckBox> GetPortraitBox() const;
	TSharedRef<SWidget> GetSceneCombo() const;
};

/** The category names of the window, in order. */
extern const TArray<FString> ShotCategories;

/** The window's preferences file, "shot_ui.txt" in the project's cache folder. */
FString GetShotPrefsPath();

#endif
