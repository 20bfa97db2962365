#include "Editor.h"

#include "CoreGlobals.h"
#include "Editor/TransBuffer.h"

UEditorEngine* GEditor = nullptr;

void UEditorEngine::Init()
{
	Trans = NewObject<UTransBuffer>(this, TEXT("Trans"));
}

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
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
	const FTransaction* Transaction = Trans ? Trans->GetTransaction(Trans->GetQueueLength() - Trans->GetUndoCount() - 1) : nullptr;
	return Transaction ? Transaction->GetTitle() : FText::GetEmpty();
}

bool UEditorEngine::CanTransact()
{
	return Trans != nullptr && !GIsTransacting;
}
