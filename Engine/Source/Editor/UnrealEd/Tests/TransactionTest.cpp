// The editor's undo history: objects recorded by Modify inside a transaction are restored by undo and re-changed by redo.
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "ScopedTransaction.h"
#include "TransactionTestTypes.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	const FText Title = FText::FromString(TEXT("Edit"));

	// Installs a fresh engine as the global GEditor, which scoped transactions work through, so
	// each test starts with an empty undo history.
	class TransactionTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			GEditor = NewObject<UEditorEngine>();
			GEditor->AddToRoot();
			GEditor->Init(nullptr);
		}

		void TearDown() override
		{
			GEditor->PreExit();
			GEditor->RemoveFromRoot();
			// Cleared so that nothing reaches the engine once it is no longer rooted.
			GEditor = nullptr;
		}

		// The starting state that the tests expect after an undo: Value 1 and one entry of weight
		// 2. RF_Transactional is what lets Modify record the object, and a test can leave it out.
		static UTransactionTestObject* MakeObject(EObjectFlags Flags = RF_Transactional)
		{
			UTransactionTestObject* Object = NewObject<UTransactionTestObject>(GetTransientPackage(), FName(), Flags);
			Object->Value = 1;
			Object->Entries.Add({TEXT("first"), 2});
			return Object;
		}

		static void Change(UTransactionTestObject* Object)
		{
			// Modify has to come before the writes, because it records the values an undo will
			// restore. Called after them, it would record the changed state.
			Object->Modify();
			Object->Value = 5;
			Object->Entries[0].Weight = 7;
			Object->Entries.Add({TEXT("second"), 3});
		}
	};
}

TEST_F(TransactionTest, UndoRestoresEveryRecordedObjectAndRedoReappliesTheChange)
{
	UTransactionTestObject* First = MakeObject();
	UTransactionTestObject* Second = MakeObject();
	{
		FScopedTransaction Transaction(Title);
		EXPECT_TRUE(Transaction.IsOutstanding());
		Change(First);
		// Nested transactions join the outer one: one step undoes both.
		FScopedTransaction Inner(FText::FromString(TEXT("Inner")));
		Change(Second);
		// First is changed twice in the same step and now has three entries. Undo must still
		// return it to the state before the first change, with one entry.
		Change(First);
	}
	// Both transactions have been destroyed here, Inner before Transaction. The joined step keeps
	// the outer name.
	EXPECT_FALSE(GEditor->IsTransactionActive());
	EXPECT_EQ(GEditor->GetTransactionName().ToString(), TEXT("Edit"));

	ASSERT_TRUE(GEditor->UndoTransaction());
	for (const UTransactionTestObject* Object : {First, Second})
	{
		EXPECT_EQ(Object->Value, 1);
		ASSERT_EQ(Object->Entries.Num(), 1);
		EXPECT_EQ(Object->Entries[0].Weight, 2);
		// An object recorded twice is still notified once per undo.
		EXPECT_EQ(Object->UndoCalls, 1);
	}
	// Both transactions made a single step, so there is no second one to undo.
	EXPECT_FALSE(GEditor->UndoTransaction());

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(First->Value, 5);
	EXPECT_EQ(Second->Entries.Num(), 2);
	EXPECT_EQ(Second->Entries[1].Label, TEXT("second"));
}

TEST_F(TransactionTest, UndoAndRedoTellAnObjectAsAnEditDoes)
{
	// This type does not override PostEditUndo, so the notification arrives through
	// PostEditChangeProperty.
	UTransactionTestEditedObject* Object =
		NewObject<UTransactionTestEditedObject>(GetTransientPackage(), FName(), RF_Transactional);
	{
		FScopedTransaction Transaction(Title);
		Object->Modify();
		Object->Value = 3;
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Value, 0);
	EXPECT_EQ(Object->EditCalls, 1);
	// An undo may change several properties at once, so the event names none of them.
	EXPECT_FALSE(Object->bLastEditNamedAProperty);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Object->Value, 3);
	EXPECT_EQ(Object->EditCalls, 2);
}

TEST_F(TransactionTest, OnlyTransactionalObjectsInAnOpenTransactionAreRecorded)
{
	UTransactionTestObject* Outside = MakeObject();
	// Modify is called with no transaction open, so the changes stay but are not recorded.
	Change(Outside);
	// Without RF_Transactional the object is not recorded even though Modify is called inside an
	// open transaction.
	UTransactionTestObject* NotTransactional = MakeObject(RF_NoFlags);
	{
		FScopedTransaction Transaction(Title);
		Change(NotTransactional);
	}
	// Nothing was recorded, so there is nothing to undo.
	EXPECT_FALSE(GEditor->UndoTransaction());
	EXPECT_EQ(Outside->Value, 5);
	EXPECT_EQ(NotTransactional->Value, 5);
}

TEST_F(TransactionTest, UndoBringsBackTransientValuesAndANewStepDropsTheRedo)
{
	UTransactionTestObject* Object = MakeObject();
	// Set before the transaction opens, so 3 is the recorded value. The history covers transient
	// properties although they are not saved to packages.
	Object->TransientValue = 3;
	{
		FScopedTransaction Transaction(Title);
		Object->Modify();
		Object->TransientValue = 4;
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->TransientValue, 3);
	{
		FScopedTransaction Transaction(Title);
		Change(Object);
	}
	// The undone step from 3 to 4 could have been redone until the second transaction was
	// recorded. That one replaces it, so the queue holds one step and not two.
	EXPECT_FALSE(GEditor->RedoTransaction());
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);
}

TEST_F(TransactionTest, ACancelledTransactionWritesItsRecordsBackAndLeavesNoStep)
{
	UTransactionTestObject* Object = MakeObject();
	{
		FScopedTransaction Transaction(Title);
		Change(Object);
		// The values are written back at this call, not at the end of the scope. The destructor
		// still runs afterwards and finds nothing outstanding.
		Transaction.Cancel();
		EXPECT_FALSE(Transaction.IsOutstanding());
	}
	EXPECT_EQ(Object->Value, 1);
	EXPECT_EQ(Object->Entries.Num(), 1);
	EXPECT_FALSE(GEditor->UndoTransaction());
}

TEST_F(TransactionTest, WithoutAnEditorAScopedTransactionDoesNothing)
{
	// The engine stays rooted while the global is null. The local pointer is needed to put it
	// back, both for the last check and for TearDown.
	UEditorEngine* Editor = GEditor;
	GEditor = nullptr;
	UTransactionTestObject* Object = MakeObject();
	{
		FScopedTransaction Transaction(Title);
		EXPECT_FALSE(Transaction.IsOutstanding());
		Change(Object);
	}
	GEditor = Editor;
	EXPECT_EQ(Object->Value, 5);
	EXPECT_FALSE(GEditor->UndoTransaction());
}
