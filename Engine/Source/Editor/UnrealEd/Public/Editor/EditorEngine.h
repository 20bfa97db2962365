// The editor engine: the editor's global services that editor code reaches through GEditor.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EditorEngine.generated.h"

class UTransactor;

UCLASS(transient)
class UNREALED_API UEditorEngine : public UObject
{
	GENERATED_BODY()

public:
	// Creates the undo history.
	void Init();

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
};
