#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "VandelTransferTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SBox;
class SButton;
class SCheckBox;
class SScrollBox;
class STextBlock;
class SWidget;
class UPackage;
class FObjectPostSaveContext;
struct FVandelFileSelectionState;

/**
 * The packaging work area of the main tool window: the toolbar row, the chunk bar with the account's chunks, the
 * action panel that prepares the selected chunk, and the status line every operation reports in. The main window
 * calls its public operations from its buttons and settings dialog; the panel forwards every transfer progress
 * report to the main window.
 */
class SVandelPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelPanel)
		{
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	virtual ~SVandelPanel() override;

	void SetTransferProgressDelegate(const FOnVandelTransferProgress& InDelegate);
	/** Rebuilds the chunk bar from the session; fetches the chunk owners when a logged-in session has none yet. */
	void RefreshChunks();
	/** Shows Text in the status line in Color; nothing before the status line exists. */
	void SetStatus(const FString& Text, const FLinearColor& Color);
	/** The selected chunk id, empty when none is selected. */
	FString GetSelectedChunkId() const { return SelectedChunkId; }

	bool GetIterateCook() const { return bIterateCook; }
	void SetIterateCook(bool bInIterateCook) { bIterateCook = bInIterateCook; }
	bool GetFullPack() const { return bFullPack; }
	void SetFullPack(bool bInFullPack) { bFullPack = bInFullPack; }

	/** A scene, pet or iris chunk is selected: the action panel hides its material buttons for it. */
	bool IsSpecialChunk() const;
	/** The selected id starts with Prefix (without case); false without a selection or a prefix. */
	bool IsChunkPrefix(const TCHAR* Prefix) const;
	/** A chunk is selected and its folder exists on disk. */
	bool HasSelectedChunkFolder() const;

	/** Starts packaging the selected chunk; false when it did not start because of the panel's own checks. */
	bool DoPackage();
	FReply OnUploadClicked();
	FReply OnUploadUAssetClicked();
	FReply OnDownloadUAssetClicked();
	/** Shows each new progress text in the status line and forwards every report to the progress delegate. */
	void OnTransferProgress(EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text);

	FReply OnCreatePetActorClicked();
	FReply OnAddStageLightClicked();
	FReply OnOpenEyeFolderClicked();

	/** The creator's character-asset source folder, or empty. */
	static FString LoadAssetPath();
	/** False when the folder could not be saved; the saved one stays as it was. */
	static bool SaveAssetPath(const FString& Path);
	/** The game client's folder: the saved one, else the one the launcher names, else the usual or default one. */
	static FString LoadClientPath();
	/** False when the folder could not be saved; the saved one stays as it was. */
	static bool SaveClientPath(const FString& Path);
	FReply OnOpenAssetFolder();
	FReply OnOpenClient();

private:
	TSharedRef<SWidget> BuildToolbarButtons();
	FReply OnBrowseFolder(const FString& SubFolder);
	FReply OnOpenDataTable();

	TSharedRef<SWidget> BuildChunkBar();
	void OnOwnersFetched(bool bOk, const FString& Message);
	FReply OnChunkClicked(FString ChunkId);
	void ScrollToSelectedChunk();

	TSharedRef<SWidget> BuildActionPanel();
	TSharedRef<SWidget> BuildMaterialButtons();
	FReply OnCreateAssetsClicked();
	FReply OnCreateMaterialClicked(int32 Index);
	/** Runs the chunk preparation for the selection and shows its log; MissingSelectionText when none is selected. */
	FReply PrepareSelectedChunk(const FString& MissingSelectionText);

	void OnPackageDone(bool bOk, const FString& ChunkId, const FString& Message);
	void OnUploadDone(bool bOk, const FString& Subject, const FString& Message);

	void CheckSelectedChunkStatus();
	FReply OnUploadPendingClicked();
	FReply OnDownloadPendingClicked();
	void OnPackageSaved(const FString& PackageFileName, UPackage* Package, FObjectPostSaveContext Context);
	/** Starts an upload or download sync of the selected chunk: of OnlyFiles, the pending files, when given. */
	void StartUAssetSync(bool bUpload, const TArray<FString>* OnlyFiles);
	/** Makes this panel the uploader's file-selection handler. */
	void RegisterFileSelection();
	/** Unregisters the handler when it is still this panel's, and closes an unanswered selection window. */
	void ReleaseFileSelection();
	void OnSelectTransferFiles(EVandelTransferType Type, const TArray<FString>& Files, const FString& ChunkId,
		const TArray<double>& ServerTimes, const TArray<double>& LocalTimes, TArray<bool>& Checked, bool& bRemoveExtras,
		bool bWholeChunk);

	TSharedRef<SWidget> BuildPluginContentWidget();
	void RefreshPluginContentState();
	void ApplyPluginContentResult(int32 FilesToDownload, int32 ManifestFileCount);
	FReply OnDownloadPluginContentClicked();
	FReply OnBrowsePluginContentClicked();

	/** Whether the shared validator accepts the selected id; a refused one is reported in the status line. */
	bool CheckSelectedChunkIdIsSafe();
	/** Whether a chunk is selected and its id is safe; otherwise the status line says which is missing. */
	bool CheckChunkSelectedAndSafe();

	FString SelectedChunkId;
	FString ChunkPrefixFilter;
	bool bIterateCook = true;
	bool bFullPack = false;
	FOnVandelTransferProgress TransferProgressDelegate;
	FString LastProgressText;
	TSharedPtr<STextBlock> StatusText;
	TSharedPtr<STextBlock> ChunkHeaderText;
	TSharedPtr<STextBlock> ChunkStatusText;
	TSharedPtr<STextBlock> PluginContentText;
	bool bCheckingPluginContent = false;
	bool bPluginContentDownloadStarted = false;
	TSharedPtr<SButton> UploadPendingButton;
	TSharedPtr<SButton> DownloadPendingButton;
	TSharedPtr<STextBlock> UploadPendingText;
	TSharedPtr<STextBlock> DownloadPendingText;
	double LastAutoCheckTime = 0.0;
	TArray<FString> PendingUploadFiles;
	TArray<FString> PendingDownloadFiles;
	TSharedPtr<TArray<bool>> SelectionChecked;
	TSharedPtr<SCheckBox> SelectAllCheckBox;
	/** The newest selection window and whether it has answered. */
	TSharedPtr<FVandelFileSelectionState> SelectionState;
	TSharedPtr<SBox> ChunkBarBox;
	TSharedPtr<SScrollBox> ChunkScrollBox;
	TMap<FString, TWeakPtr<SWidget>> ChunkButtons;
};
