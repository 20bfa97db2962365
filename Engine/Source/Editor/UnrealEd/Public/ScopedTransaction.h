// An undoable editor transaction for the lifetime of a scope.
#pragma once

#include "CoreMinimal.h"

/**
 * Opens a transaction in the editor's undo history and closes it when it goes out of scope. Without an editor, or
 * while an undo is being applied, it does nothing and the changes made in the scope are simply not undoable.
 */
class UNREALED_API FScopedTransaction
{
public:
	explicit FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact = true);
	FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
		const bool bShouldActuallyTransact = true);
	~FScopedTransaction();
	FScopedTransaction(const FScopedTransaction&) = delete;
	FScopedTransaction& operator=(const FScopedTransaction&) = delete;

	// Ends the transaction now and writes back what it recorded.
	void Cancel();
	bool IsOutstanding() const { return Index != INDEX_NONE; }

private:
	void Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
		const bool bShouldActuallyTransact);

	int32 Index = INDEX_NONE;
};
