/*
 * Keeps the undo history as one array in which the last UndoCount steps are the undone ones, so
 * undo and redo mostly just move that boundary. Begin and End nest: ActiveCount holds the depth,
 * and only the outermost pair opens and closes a step. While a step is open, GUndo points to it
 * and both undo and redo are refused.
 */
#include "Editor/TransBuffer.h"

#include "CoreGlobals.h"

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	// A nested Begin joins the open step and gets its index; its own context and description are
	// dropped.
	if (ActiveCount++ > 0)
	{
		return ActiveIndex;
	}
	// A new step drops the undone ones: they can no longer be redone.
	UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount, UndoCount);
	UndoCount = 0;
	ActiveIndex = UndoBuffer.Add(MakeShared<FTransaction>(SessionContext, Description));
	GUndo = &UndoBuffer[ActiveIndex].Get();
	return ActiveIndex;
}

int32 UTransBuffer::End()
{
	// Returns the depth still open: with two Begins the first End returns 1 and the second closes
	// the step and returns 0. A surplus End also returns 0.
	if (ActiveCount == 0 || --ActiveCount > 0)
	{
		return ActiveCount;
	}
	GUndo = nullptr;
	// A transaction that recorded nothing has nothing to undo.
	if (UndoBuffer[ActiveIndex]->GetRecordCount() == 0)
	{
		UndoBuffer.RemoveAt(ActiveIndex);
	}
	ActiveIndex = INDEX_NONE;
	return 0;
}

void UTransBuffer::Cancel(int32 StartIndex)
{
	if (ActiveCount == 0)
	{
		return;
	}
	// Cleared before the rollback so that restoring the objects is not recorded into the step
	// being cancelled.
	GUndo = nullptr;
	GIsTransacting = true;
	UndoBuffer[ActiveIndex]->Apply();
	GIsTransacting = false;
	UndoBuffer.RemoveAt(ActiveIndex);
	// Cancelling ends every nesting level at once; End calls still to come from outer levels find
	// a depth of 0 and do nothing.
	ActiveCount = 0;
	ActiveIndex = INDEX_NONE;
}

void UTransBuffer::Reset(const FText& Reason)
{
	if (ActiveCount > 0)
	{
		GUndo = nullptr;
		ActiveCount = 0;
		ActiveIndex = INDEX_NONE;
	}
	UndoBuffer.Empty();
	UndoCount = 0;
}

bool UTransBuffer::CanUndo(FText* Text)
{
	return ActiveCount == 0 && UndoBuffer.Num() > UndoCount;
}

bool UTransBuffer::CanRedo(FText* Text)
{
	return ActiveCount == 0 && UndoCount > 0;
}

const FTransaction* UTransBuffer::GetTransaction(int32 QueueIndex) const
{
	return UndoBuffer.IsValidIndex(QueueIndex) ? &UndoBuffer[QueueIndex].Get() : nullptr;
}

bool UTransBuffer::Undo(bool bCanRedo)
{
	if (!CanUndo())
	{
		return false;
	}
	// With 3 steps and 1 undone this is 3 - 1 - 1 = 1, the newest step still in effect.
	const int32 Index = UndoBuffer.Num() - UndoCount - 1;
	GIsTransacting = true;
	UndoBuffer[Index]->Apply();
	GIsTransacting = false;
	if (bCanRedo)
	{
		++UndoCount;
	}
	else
	{
		UndoBuffer.RemoveAt(Index);
	}
	return true;
}

bool UTransBuffer::Redo()
{
	if (!CanRedo())
	{
		return false;
	}
	GIsTransacting = true;
	// The oldest undone step is redone first: with 3 steps and 2 undone that is index 1.
	UndoBuffer[UndoBuffer.Num() - UndoCount]->Apply();
	GIsTransacting = false;
	--UndoCount;
	return true;
}

void UTransBuffer::BeginDestroy()
{
	// An open transaction must not outlive the history that owns it.
	if (ActiveCount > 0)
	{
		GUndo = nullptr;
	}
	Super::BeginDestroy();
}
