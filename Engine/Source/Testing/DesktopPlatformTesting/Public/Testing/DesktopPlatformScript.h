#pragma once

// Not part of the engine: scripts the answers of the desktop's file and folder dialogs and records what they asked.

#include "CoreMinimal.h"

enum class EFileDialogKind : uint8
{
	OpenFile,
	SaveFile,
	OpenDirectory,
};

struct FShownFileDialog
{
	EFileDialogKind Kind = EFileDialogKind::OpenFile;
	FString Title;
	FString DefaultPath;
	FString DefaultFile;
	FString FileTypes;
	uint32 Flags = 0;
	/** False when no answer was queued: the dialog counted as cancelled. */
	bool bScripted = false;
};

struct DESKTOPPLATFORM_API FDesktopPlatformScript
{
	/** The user picks these paths in the next dialog (a folder dialog takes the first). */
	static void AddChosenPaths(const TArray<FString>& Paths);
	/** The user cancels the next dialog. */
	static void AddCancel();
	/** Without a desktop, FDesktopPlatformModule::Get() returns null. */
	static void SetDesktopAvailable(bool bAvailable);

	/** Every dialog shown since the last Reset, oldest first. */
	static TArray<FShownFileDialog> GetShown();
	/** Dialogs that found no queued answer; each is logged as an error, which fails an automation test. */
	static int32 GetNumUnexpected();
	static int32 GetNumPendingAnswers();

	/** Forgets answers and record; the desktop is available again. */
	static void Reset();
};

/** The dialog script of one test: starts from nothing, resets at the end. */
class FScopedDesktopPlatformScript
{
public:
	FScopedDesktopPlatformScript() { FDesktopPlatformScript::Reset(); }
	~FScopedDesktopPlatformScript() { FDesktopPlatformScript::Reset(); }

	FScopedDesktopPlatformScript(const FScopedDesktopPlatformScript&) = delete;
	FScopedDesktopPlatformScript& operator=(const FScopedDesktopPlatformScript&) = delete;
};
