/*
 * Answers file dialogs from a queue instead of showing them. Tests fill the queue through
 * FDesktopPlatformScript; each dialog call is packed into an FShownFileDialog, takes the oldest
 * answer and is kept for later inspection. All of it goes through one process-wide state, so tests
 * should call Reset to avoid inheriting answers or records from one another.
 */
#include "ScriptedDesktopPlatform.h"

#include "Testing/DesktopPlatformScript.h"

DEFINE_LOG_CATEGORY_STATIC(LogDesktopPlatform, Log, All);

namespace
{
	struct FScriptState
	{
		// An unset answer is a cancel.
		TArray<TOptional<TArray<FString>>> Answers;
		TArray<FShownFileDialog> Shown;
		// Counts dialogs that opened with the queue empty.
		int32 NumUnexpected = 0;
		bool bDesktopAvailable = true;
	};

	FScriptState& GetState()
	{
		// Built on first use, so it is ready whatever the order in which other statics are
		// initialized.
		static FScriptState State;
		return State;
	}

	/** Records the dialog and returns the paths the user picked; empty when cancelled. */
	TArray<FString> ShowDialog(FShownFileDialog Dialog)
	{
		FScriptState& State = GetState();
		TOptional<TArray<FString>> Answer;
		Dialog.bScripted = State.Answers.Num() > 0;
		if (Dialog.bScripted)
		{
			// Answers are used first in, first out. With a chosen path and then a cancel queued,
			// the first dialog gets the path, the second gets nothing, and a third also gets
			// nothing but raises NumUnexpected to 1.
			Answer = State.Answers[0];
			State.Answers.RemoveAt(0);
		}
		else
		{
			++State.NumUnexpected;
			UE_LOG(LogDesktopPlatform, Error,
				TEXT("File dialog \"%s\" opened with no scripted answer; it was cancelled"), *Dialog.Title);
		}
		// Moved only after the log line above has used the title.
		State.Shown.Add(MoveTemp(Dialog));
		// A cancel and a missing answer look the same to the caller; bScripted and NumUnexpected
		// tell them apart.
		return Answer.IsSet() ? Answer.GetValue() : TArray<FString>();
	}

	bool ShowFileDialog(EFileDialogKind Kind, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames)
	{
		FShownFileDialog Dialog;
		Dialog.Kind = Kind;
		Dialog.Title = DialogTitle;
		Dialog.DefaultPath = DefaultPath;
		Dialog.DefaultFile = DefaultFile;
		Dialog.FileTypes = FileTypes;
		Dialog.Flags = Flags;
		OutFilenames = ShowDialog(MoveTemp(Dialog));
		// Success means at least one path, so an answer queued with an empty list counts as a
		// cancel.
		return OutFilenames.Num() > 0;
	}
}

bool FScriptedDesktopPlatform::IsDesktopAvailable()
{
	return GetState().bDesktopAvailable;
}

bool FScriptedDesktopPlatform::OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle,
	const FString& DefaultPath, const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
	TArray<FString>& OutFilenames)
{
	return ShowFileDialog(EFileDialogKind::OpenFile, DialogTitle, DefaultPath, DefaultFile, FileTypes, Flags,
		OutFilenames);
}

bool FScriptedDesktopPlatform::OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle,
	const FString& DefaultPath, const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
	TArray<FString>& OutFilenames, int32& OutFilterIndex)
{
	// The script has no filter choice, so the index is 0 whatever FileTypes offers.
	OutFilterIndex = 0;
	return OpenFileDialog(ParentWindowHandle, DialogTitle, DefaultPath, DefaultFile, FileTypes, Flags, OutFilenames);
}

bool FScriptedDesktopPlatform::SaveFileDialog(const void* ParentWindowHandle, const FString& DialogTitle,
	const FString& DefaultPath, const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
	TArray<FString>& OutFilenames)
{
	return ShowFileDialog(EFileDialogKind::SaveFile, DialogTitle, DefaultPath, DefaultFile, FileTypes, Flags,
		OutFilenames);
}

bool FScriptedDesktopPlatform::OpenDirectoryDialog(const void* ParentWindowHandle, const FString& DialogTitle,
	const FString& DefaultPath, FString& OutFolderName)
{
	FShownFileDialog Dialog;
	Dialog.Kind = EFileDialogKind::OpenDirectory;
	Dialog.Title = DialogTitle;
	Dialog.DefaultPath = DefaultPath;
	const TArray<FString> Picked = ShowDialog(MoveTemp(Dialog));
	// A directory dialog returns one folder, so further paths in the same answer are dropped with
	// it and do not serve the next dialog.
	OutFolderName = Picked.Num() > 0 ? Picked[0] : FString();
	return !OutFolderName.IsEmpty();
}

void FDesktopPlatformScript::AddChosenPaths(const TArray<FString>& Paths)
{
	GetState().Answers.Add(TOptional<TArray<FString>>(Paths));
}

void FDesktopPlatformScript::AddCancel()
{
	// Queues an unset answer, which still takes a place in the order and so differs from queuing
	// nothing.
	GetState().Answers.Add(TOptional<TArray<FString>>());
}

void FDesktopPlatformScript::SetDesktopAvailable(bool bAvailable)
{
	GetState().bDesktopAvailable = bAvailable;
}

TArray<FShownFileDialog> FDesktopPlatformScript::GetShown()
{
	return GetState().Shown;
}

int32 FDesktopPlatformScript::GetNumUnexpected()
{
	return GetState().NumUnexpected;
}

int32 FDesktopPlatformScript::GetNumPendingAnswers()
{
	// A count above zero after a test means that fewer dialogs opened than were scripted.
	return GetState().Answers.Num();
}

void FDesktopPlatformScript::Reset()
{
	// Assigning a fresh state clears the answers, records and error count, and also makes the
	// desktop available again.
	GetState() = FScriptState();
}
