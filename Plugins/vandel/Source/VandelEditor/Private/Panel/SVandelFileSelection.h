// The non-modal window in which the user picks the files a sync or plug-in content download moves.
#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "VandelTransferTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SCheckBox;
class SVerticalBox;
class SWidget;
class SWindow;

/** What the panel keeps of its newest selection window. */
struct FVandelFileSelectionState
{
	TWeakPtr<SWindow> Window;
	/** Confirmed, fully synced or cancelled, or its job ended elsewhere: nothing more goes to the uploader. */
	bool bAnswered = false;
	bool bClosed = false;

	/** The window is open and the uploader still waits for its answer. */
	bool IsAwaitingAnswer() const { return !bAnswered && !bClosed; }
	/** Closes the window of a request that no longer waits for it, without cancelling anything. */
	void Dismiss();
};

/**
 * The candidate files of one selection request with their check boxes, a category filter and the two time stamps,
 * and the buttons that answer the uploader: confirm, cancel and, for a whole-chunk sync, the full sync or overwrite.
 * Every answer closes the window on the next tick of the core ticker; a window closed without an answer cancels the
 * transfer. The window belongs to its request: when the uploader stops waiting for it (the transfers were cancelled
 * elsewhere), it closes without an answer.
 */
class SVandelFileSelection : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelFileSelection)
		: _Type(EVandelTransferType::UAssetUpload)
		, _bWholeChunk(false)
		{
		}
		SLATE_ARGUMENT(EVandelTransferType, Type)
		SLATE_ARGUMENT(TArray<FString>, Files)
		SLATE_ARGUMENT(FString, ChunkId)
		SLATE_ARGUMENT(TArray<double>, ServerTimes)
		SLATE_ARGUMENT(TArray<double>, LocalTimes)
		SLATE_ARGUMENT(bool, bWholeChunk)
		/** One flag per file; the answer handed to the uploader. */
		SLATE_ARGUMENT(TSharedPtr<TArray<bool>>, Checked)
		SLATE_ARGUMENT(TSharedPtr<FVandelFileSelectionState>, State)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Opens the window for a request, top-level and non-modal, and returns its content; the state remembers it. */
	static TSharedRef<SVandelFileSelection> OpenWindow(const FArguments& InArgs);

	/** The header check box; null when the list is empty. */
	TSharedPtr<SCheckBox> GetSelectAllCheckBox() const { return SelectAllCheckBox; }

private:
	TSharedRef<SWidget> BuildHeader();
	TSharedRef<SWidget> BuildRow(int32 Index);
	TSharedRef<SWidget> BuildFilter();
	FText GetFilterText(const FString& Category) const;

	ECheckBoxState GetSelectAllState() const;
	void OnSelectAllChanged(ECheckBoxState NewState);
	void OnFilterChosen(TSharedPtr<FString> Option, ESelectInfo::Type SelectInfo);
	bool IsRowShown(int32 Index) const;

	/** Closes the window once its request is no longer pending. */
	EActiveTimerReturnType CloseWhenRequestEnded(double CurrentTime, float DeltaTime);
	FReply OnConfirmClicked();
	FReply OnFullClicked();
	FReply OnCancelClicked();
	/**
	 * Marks the request answered and destroys the window on the next core ticker tick; false, doing nothing, when the
	 * request was answered or ended before.
	 */
	bool FinishAnswer();

	EVandelTransferType Type = EVandelTransferType::UAssetUpload;
	TArray<FString> Files;
	FString ChunkId;
	TArray<double> ServerTimes;
	TArray<double> LocalTimes;
	bool bWholeChunk = false;
	TSharedPtr<TArray<bool>> Checked;
	TSharedPtr<FVandelFileSelectionState> State;

	FString FilterText;
	TArray<TSharedPtr<FString>> FilterOptions;
	TArray<TSharedPtr<SCheckBox>> RowCheckBoxes;
	TArray<FString> RowCategories;
	TArray<bool> RowHovered;
	TSharedPtr<SCheckBox> SelectAllCheckBox;
	TSharedPtr<SVerticalBox> List;
};
