#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "VandelTransferTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SEditableTextBox;
class STextBlock;
class SWrapBox;

/**
 * The content of a chunk's backup window: backs the chunk's source folder up to the server under a new name, lists the
 * chunk's backups and restores the one chosen. The window around it (title, size, close guard) is the caller's.
 */
class SVandelBackupWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelBackupWindow)
		{
		}
		SLATE_ARGUMENT(FString, ChunkId)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedRef<SWidget> MakeButton(const FText& Label, FReply (SVandelBackupWindow::*Handler)(),
		TAttribute<bool> IsEnabled);

	FReply OnBackupClicked();
	FReply OnRefreshClicked();
	FReply OnDownloadClicked();
	FReply OnCloseClicked();
	void OnBackupDone(bool bOk, const FString& Subject, const FString& Message);
	void OnBackupProgress(EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text);
	/** The answer to the duplicate check of a new backup's name: starts the backup when the name is free. */
	void OnNameChecked(bool bOk, const TArray<FString>& Names, const FString& Name);
	void RefreshBackupList();
	void ShowBackupList(bool bOk, const TArray<FString>& Names);
	void SetStatus(const FString& Text, const FLinearColor& Color);

	FString ChunkId;
	FString ServerUrl;
	TSharedPtr<SEditableTextBox> NameBox;
	TSharedPtr<STextBlock> StatusText;
	TSharedPtr<SWrapBox> BackupListBox;
	TArray<FString> Backups;
	FString SelectedBackup;
	float Progress = 0.0f;
	/** A name check is on its way to the server: a second click would start a second backup that the first one refuses. */
	bool bCheckingName = false;
};
