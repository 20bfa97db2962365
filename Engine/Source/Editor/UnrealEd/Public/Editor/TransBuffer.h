// The editor's undo history in memory.
#pragma once

#include "CoreMinimal.h"
#include "Editor/Transactor.h"
#include "Templates/SharedPointer.h"
#include "TransBuffer.generated.h"

UCLASS(transient)
class UNREALED_API UTransBuffer : public UTransactor
{
	GENERATED_BODY()

public:
	int32 Begin(const TCHAR* SessionContext, const FText& Description) override;
	int32 End() override;
	void Cancel(int32 StartIndex = 0) override;
	void Reset(const FText& Reason) override;
	bool CanUndo(FText* Text = nullptr) override;
	bool CanRedo(FText* Text = nullptr) override;
	int32 GetQueueLength() const override { return UndoBuffer.Num(); }
	const FTransaction* GetTransaction(int32 QueueIndex) const override;
	bool Undo(bool bCanRedo = true) override;
	bool Redo() override;
	bool IsActive() override { return ActiveCount > 0; }
	int32 GetUndoCount() const override { return UndoCount; }

	void BeginDestroy() override;

private:
	// Transactions, oldest first; the last UndoCount of them have been undone and wait for a redo.
	TArray<TSharedRef<FTransaction>> UndoBuffer;
	int32 UndoCount = 0;
	int32 ActiveCount = 0;
	int32 ActiveIndex = INDEX_NONE;
};
