#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "PlayInEditorDataTypes.h"
#include "Subsystems/EditorSubsystem.h"
#include "UObject/Casts.h"
#include "UObject/Object.h"
#include "EditorEngine.generated.h"

class AActor;
class IEngineLoop;
class USelection;
class UTransactor;

/**
 * The editor: its level world, the actor selection, the undo history and the editor subsystems. The stand-in editor
 * starts no play session itself: the editor world context is the only one, and PlayWorld is set by whoever plays.
 */
UCLASS(Transient)
class UNREALED_API UEditorEngine : public UEngine
{
	GENERATED_BODY()

public:
	/** Creates the editor world, the selection, the undo history and the editor subsystems. */
	virtual void Init(IEngineLoop* InEngineLoop) override;
	/** Destroys the editor world, drops the undo history and ends the subsystems. */
	void PreExit();

	/** Opens an undoable transaction (or joins the open one); objects passed to Modify until it ends are recorded. */
	int32 BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject);
	int32 BeginTransaction(const FText& Description);
	int32 EndTransaction();
	void CancelTransaction(int32 Index);
	void ResetTransaction(const FText& Reason);
	bool UndoTransaction(bool bCanRedo = true);
	bool RedoTransaction();
	bool IsTransactionActive() const;
	FText GetTransactionName() const;
	// Whether a transaction can be opened now (not while an undo or redo is being applied).
	bool CanTransact();

	UPROPERTY()
	TObjectPtr<UTransactor> Trans;

	FWorldContext& GetEditorWorldContext(bool bEnsureIsGWorld = false) { return EditorWorldContext; }

	USelection* GetSelectedActors() const { return SelectedActors; }
	/** The selected objects that are not actors, such as assets. */
	USelection* GetSelectedObjects() const { return SelectedObjects; }
	/** Deselects every actor; bNoteSelectionChange tells listeners. */
	void SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs, bool WarnAboutManyActors = true);
	void SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden = false,
		bool bForceRefresh = false);

	template <typename TSubsystemClass>
	TSubsystemClass* GetEditorSubsystem() const
	{
		return Cast<TSubsystemClass>(GetEditorSubsystemBase(TSubsystemClass::StaticClass()));
	}
	UEditorSubsystem* GetEditorSubsystemBase(UClass* SubsystemClass) const;

	/** Asks for a play session, started on a later tick. */
	void RequestPlaySession(const FRequestPlaySessionParams& InParams);

	/** The world of the running play-in-editor session; null while none runs. */
	UPROPERTY()
	TObjectPtr<UWorld> PlayWorld;

private:
	FWorldContext EditorWorldContext;
	UPROPERTY()
	TObjectPtr<USelection> SelectedActors;
	UPROPERTY()
	TObjectPtr<USelection> SelectedObjects;
	UPROPERTY()
	TArray<TObjectPtr<UEditorSubsystem>> EditorSubsystems;
};
