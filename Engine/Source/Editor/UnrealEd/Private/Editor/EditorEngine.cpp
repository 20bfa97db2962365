/*
 * Sets up the editor's world, selections, undo buffer and subsystems, and takes them down again in
 * PreExit. The transaction calls are thin wrappers that forward to Trans and fall back to a
 * harmless result while there is no buffer, so they can be called before Init. Selection calls
 * likewise do nothing until the selection objects exist.
 */
#include "Editor.h"

#include "CoreGlobals.h"
#include "Editor/TransBuffer.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Selection.h"
#include "Subsystems/AssetEditorSubsystem.h"

UEditorEngine* GEditor = nullptr;

void UEditorEngine::Init(IEngineLoop* InEngineLoop)
{
	Super::Init(InEngineLoop);
	EditorWorldContext.SetCurrentWorld(UWorld::CreateWorld(EWorldType::Editor, false, TEXT("EditorWorld")));
	SelectedActors = NewObject<USelection>(this, TEXT("SelectedActors"));
	SelectedObjects = NewObject<USelection>(this, TEXT("SelectedObjects"));
	Trans = NewObject<UTransBuffer>(this, TEXT("Trans"));
	EditorSubsystems.Add(NewObject<UAssetEditorSubsystem>(this));
}

void UEditorEngine::PreExit()
{
	if (Trans)
	{
		// The history goes first, which also closes an open transaction, so no undo records remain
		// when the world is destroyed.
		Trans->Reset(FText::GetEmpty());
	}
	if (UWorld* World = EditorWorldContext.World())
	{
		World->DestroyWorld(false);
		EditorWorldContext.SetCurrentWorld(nullptr);
	}
	// Subsystems are shut down after the world is gone, so Deinitialize must not count on an
	// editor world.
	for (UEditorSubsystem* Subsystem : EditorSubsystems)
	{
		Subsystem->Deinitialize();
	}
	EditorSubsystems.Empty();
}

void UEditorEngine::SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs, bool WarnAboutManyActors)
{
	if (SelectedActors)
	{
		SelectedActors->DeselectAll();
	}
}

void UEditorEngine::SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden,
	bool bForceRefresh)
{
	if (!Actor || !SelectedActors)
	{
		return;
	}
	if (bInSelected)
	{
		SelectedActors->Select(Actor);
	}
	else
	{
		SelectedActors->Deselect(Actor);
	}
}

UEditorSubsystem* UEditorEngine::GetEditorSubsystemBase(UClass* SubsystemClass) const
{
	// Returns the first match in the order of adding; IsA also accepts a subsystem derived from
	// the class asked for.
	for (UEditorSubsystem* Subsystem : EditorSubsystems)
	{
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
	// INDEX_NONE tells the caller that no transaction was opened, either because there is no
	// buffer or because an undo or redo is being applied.
	return CanTransact() ? Trans->Begin(TransactionContext, Description) : INDEX_NONE;
}

int32 UEditorEngine::BeginTransaction(const FText& Description)
{
	return BeginTransaction(nullptr, Description, nullptr);
}

int32 UEditorEngine::EndTransaction()
{
	return Trans ? Trans->End() : 0;
}

void UEditorEngine::CancelTransaction(int32 Index)
{
	if (Trans)
	{
		Trans->Cancel(Index);
	}
}

void UEditorEngine::ResetTransaction(const FText& Reason)
{
	if (Trans)
	{
		Trans->Reset(Reason);
	}
}

bool UEditorEngine::UndoTransaction(bool bCanRedo)
{
	return Trans && Trans->Undo(bCanRedo);
}

bool UEditorEngine::RedoTransaction()
{
	return Trans && Trans->Redo();
}

bool UEditorEngine::IsTransactionActive() const
{
	return Trans && Trans->IsActive();
}

FText UEditorEngine::GetTransactionName() const
{
	// Picks the newest step that is not undone: with 5 steps queued and 2 undone the index is 2,
	// the step Undo would take next. When all are undone the index is -1, for which GetTransaction
	// returns null and the name is empty.
	const FTransaction* Transaction =
		Trans ? Trans->GetTransaction(Trans->GetQueueLength() - Trans->GetUndoCount() - 1) : nullptr;
	return Transaction ? Transaction->GetTitle() : FText::GetEmpty();
}

bool UEditorEngine::CanTransact()
{
	// GIsTransacting is set while recorded states are being restored, so code that runs in
	// response, such as PostEditUndo, cannot open a new step.
	return Trans != nullptr && !GIsTransacting;
}
