#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture2D.h"
#include "Input/Reply.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SBox;
class SEditableTextBox;
class SMultiLineEditableTextBox;
class STextBlock;
class SVerticalBox;
struct FImage;
struct FSlateBrush;

/**
 * The content of a chunk's screenshot window: captures the active viewport, names the picture after the chunk's
 * category or scene row, keeps it in the chunk's shots folder and uploads it, and manages the chunk's pictures on the
 * server. The window around it (title, size) is the caller's.
 */
class SVandelShotWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelShotWindow)
		{
		}
		SLATE_ARGUMENT(FString, ChunkId)
		/** Run by "查看图标". */
		SLATE_EVENT(FSimpleDelegate, OnOpenIconFolder)
		/** Run by "上传图标". */
		SLATE_EVENT(FSimpleDelegate, OnUploadIcons)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	virtual ~SVandelShotWindow() override;

private:
	// Window, categories, preferences and upload.
	void SetStatus(const FString& Text, const FLinearColor& Color);
	TSharedRef<SWidget> BuildCategoryRow();
	FReply OnCategoryClicked(FString Category);
	void LoadUiPrefs();
	void SaveUiPrefs();
	FReply OnOpenShotFolder();
	FReply OnUploadClicked();
	FReply OnCaptureClicked();
	void OnPortraitChanged(ECheckBoxState NewState);
	/** Whether ChunkId may name folders and requests; shows why not when it may not. */
	bool CheckChunkId();

	// Capture.
	bool CaptureScreenshot();
	/** Shows a decoded picture in the preview, scaled down to fit; false when no texture could be made of it. */
	bool ShowPreview(const FImage& Image);

	// Naming and scene rows.
	bool IsSceneChunk() const;
	void LoadSceneRows();
	FString MakeShotFileName() const;
	void UpdateFilenamePreview();
	void OnNameChanged(const FText& Text);
	void OnSceneRowSelected(TSharedPtr<FString> Row, ESelectInfo::Type SelectInfo);
	TSharedRef<SWidget> MakeSceneRowWidget(TSharedPtr<FString> Row) const;
	FText GetSceneRowText() const;

	// Server image list.
	void RefreshServerImages();
	void RebuildServerList();
	TSharedRef<SWidget> BuildServerListRow(const FString& FileName);
	bool IsShotDownloaded(const FString& FileName) const;
	FString ServerPicUrl(const FString& FileName) const;
	FReply OnServerImageClicked(FString FileName);
	/** Fetches a server picture; OnImage gets its bytes while the window lives, a failure shows FailureText. */
	void FetchServerImage(const FString& FileName, const FString& FailureText,
		TFunction<void(SVandelShotWindow&, const TArray<uint8>&)> OnImage);
	void ShowImageBytes(const TArray<uint8>& Bytes);
	FReply OnDownloadServerImage(FString FileName);
	FReply OnDeleteServerImage(FString FileName);

	FString ChunkId;
	FString CurrentCategory;
	TArray<FString> Categories;
	FSimpleDelegate OnOpenIconFolder;
	FSimpleDelegate OnUploadIcons;
	TArray<TSharedPtr<FString>> SceneRows;
	FString SelectedSceneRow;
	bool bPortrait = false;
	TSharedPtr<SBox> CategoryBox;
	TSharedPtr<SEditableTextBox> NameBox;
	TSharedPtr<SMultiLineEditableTextBox> SceneDescBox;
	TSharedPtr<STextBlock> FileNamePreview;
	TSharedPtr<STextBlock> StatusText;
	TSharedPtr<SVerticalBox> ServerListBox;
	TSharedPtr<FSlateBrush> PreviewBrush;
	TStrongObjectPtr<UTexture2D> PreviewTexture;
	bool bHasPreview = false;
	TArray64<uint8> PngBytes;
	int32 ShotWidth = 0;
	int32 ShotHeight = 0;
	int64 ShotBytes = 0;
	FString LastShotPath;
	/** File names of the last successful list reply, in the server's order. */
	TArray<FString> ServerFiles;
	/** The server picture last clicked for a preview. */
	FString SelectedServerFile;
};
