// Undo history of the editor: transactions that record objects before they change, and the history that holds them.
#pragma once

#include "CoreMinimal.h"
#include "Misc/ITransaction.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Transactor.generated.h"

/**
 * One undoable step: the state of every object recorded with Modify while it was open, taken before the object's
 * first change. Applying it writes the recorded states back and keeps the replaced ones, so applying again redoes.
 */
class UNREALED_API FTransaction : public ITransaction
{
public:
	FTransaction(const TCHAR* InContext, const FText& InTitle);

	bool SaveObject(UObject* Object) override;
	bool ContainsObject(const UObject* Object) const override;

	const FText& GetTitle() const { return Title; }
	const FString& GetContext() const { return Context; }
	int32 GetRecordCount() const { return Records.Num(); }

	// Swaps every recorded object's state with the recorded one, last recorded first.
	void Apply();

private:
	struct FObjectRecord
	{
		TWeakObjectPtr<UObject> Object;
		TArray<uint8> Data;
	};

	FString Context;
	FText Title;
	TArray<FObjectRecord> Records;
};

/** The editor's undo history: nested Begin and End calls make one transaction, which Undo and Redo step through. */
UCLASS(Abstract, transient)
class UNREALED_API UTransactor : public UObject
{
	GENERATED_BODY()

public:
	// Opens a transaction, or joins the one already open; returns its index in the history.
	virtual int32 Begin(const TCHAR* SessionContext, const FText& Description)
		PURE_VIRTUAL(UTransactor::Begin, return INDEX_NONE;);
	// Closes one level of nesting; the outermost End commits the transaction. Returns the levels still open.
	virtual int32 End() PURE_VIRTUAL(UTransactor::End, return 0;);
	// Drops the open transaction begun at StartIndex and writes its recorded states back.
	virtual void Cancel(int32 StartIndex = 0) PURE_VIRTUAL(UTransactor::Cancel, );
	virtual void Reset(const FText& Reason) PURE_VIRTUAL(UTransactor::Reset, );
	virtual bool CanUndo(FText* Text = nullptr) PURE_VIRTUAL(UTransactor::CanUndo, return false;);
	virtual bool CanRedo(FText* Text = nullptr) PURE_VIRTUAL(UTransactor::CanRedo, return false;);
	virtual int32 GetQueueLength() const PURE_VIRTUAL(UTransactor::GetQueueLength, return 0;);
	virtual const FTransaction* GetTransaction(int32 QueueIndex) const
		PURE_VIRTUAL(UTransactor::GetTransaction, return nullptr;);
	virtual bool Undo(bool bCanRedo = true) PURE_VIRTUAL(UTransactor::Undo, return false;);
	virtual bool Redo() PURE_VIRTUAL(UTransactor::Redo, return false;);
	virtual bool IsActive() PURE_VIRTUAL(UTransactor::IsActive, return false;);
	virtual int32 GetUndoCount() const PURE_VIRTUAL(UTransactor::GetUndoCount, return 0;);
};
