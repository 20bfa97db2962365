/*
 * Ties an editor transaction to a C++ scope: construction may open one, and destruction ends it
 * unless Cancel already dropped it.
 */
#include "ScopedTransaction.h"

#include "Editor.h"

FScopedTransaction::FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact)
{
	Construct(nullptr, SessionName, nullptr, bShouldActuallyTransact);
}

FScopedTransaction::FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName,
	UObject* PrimaryObject, const bool bShouldActuallyTransact)
{
	Construct(TransactionContext, SessionName, PrimaryObject, bShouldActuallyTransact);
}

void FScopedTransaction::Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
	const bool bShouldActuallyTransact)
{
	// When any condition fails, no transaction is opened and Index keeps its initial value.
	if (bShouldActuallyTransact && GEditor && GEditor->CanTransact())
	{
		Index = GEditor->BeginTransaction(TransactionContext, SessionName, PrimaryObject);
	}
}

FScopedTransaction::~FScopedTransaction()
{
	if (IsOutstanding())
	{
		GEditor->EndTransaction();
	}
}

void FScopedTransaction::Cancel()
{
	if (IsOutstanding())
	{
		GEditor->CancelTransaction(Index);
		// Clearing Index stops the destructor from ending a transaction that was already
		// cancelled.
		Index = INDEX_NONE;
	}
}
