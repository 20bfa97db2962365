#pragma once

// Not part of the engine: scripts the answers of SDlgPickAssetPath and records the dialogs shown, for tests.

#include "CoreMinimal.h"

struct FShownPickAssetPathDialog
{
	FText Title;
	FText DefaultAssetPath;
	/** The full path the dialog was confirmed with; unset when it was cancelled. */
	TOptional<FString> ChosenPath;
};

struct UNREALED_API FDlgPickAssetPathScript
{
	/** The next dialog is confirmed with this full asset path ("/Game/Folder/Name"). */
	static void AddAnswer(const FString& FullAssetPath);
	/** The next dialog is cancelled. A dialog that finds no queued answer is cancelled too. */
	static void AddCancel();

	/** Every dialog shown since the last Reset, oldest first. */
	static TArray<FShownPickAssetPathDialog> GetShown();
	static void Reset();
};
