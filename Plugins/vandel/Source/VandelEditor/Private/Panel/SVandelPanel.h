#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "VandelTransferTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class STextBlock;

/**
 * The packaging work area of the main tool window: the selected chunk, the packaging options and the status line. The
 * main window calls its public operations from its buttons and forwards nothing to it; the panel forwards every
 * transfer progress report to the main window.
 */
class SVandelPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelPanel)
		{
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetTransferProgressDelegate(const FOnVandelTransferProgress& InDelegate);
	/** Rebuilds the chunk list from the session; fetches the chunk owners when a logged-in session has none yet. */
	void RefreshChunks();
	/** Shows Text in the status line in Color; nothing before the status line exists. */
	void SetStatus(const FString& Text, const FLinearColor& Color);
	/** The selected chunk id, empty when none is selected. */
	FString GetSelectedChunkId() const { return SelectedChunkId; }

	bool GetIterateCook() const { return bIterateCook; }
	void SetIterateCook(bool bInIterateCook) { bIterateCook = bInIterateCook; }
	bool GetFullPack() const { return bFullPack; }
	void SetFullPack(bool bInFullPack) { bFullPack = bInFullPack; }

	/** Starts packaging the selected chunk; false (with a warning in the status line) when it did not start. */
	bool DoPackage();
	FReply OnOpenClient();
	FReply OnOpenAssetFolder();
	FReply OnDownloadUAssetClicked();
	FReply OnUploadUAssetClicked();
	FReply OnUploadClicked();
	/** Shows each new progress text in the status line and forwards every report to the progress delegate. */
	void OnTransferProgress(EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text);

private:
	FString SelectedChunkId;
	bool bIterateCook = true;
	bool bFullPack = false;
	FOnVandelTransferProgress TransferProgressDelegate;
	FString LastProgressText;
	TSharedPtr<STextBlock> StatusText;
};
