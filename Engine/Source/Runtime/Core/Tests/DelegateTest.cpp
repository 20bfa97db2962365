/*
 * Checks how delegates treat the lifetime of what they are bound to, how extra arguments stored at
 * binding reach the call, and what happens when a multicast list changes during a broadcast. The
 * last test covers the shared, weak and unique ownership types that the bindings build on.
 * FReceiver records its calls so that a test can see which bindings ran.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	// TSharedFromThis lets a binding made from a plain pointer find the shared owner, as CreateSP
	// does below.
	class FReceiver : public TSharedFromThis<FReceiver>
	{
	public:
		// Value comes from the caller and Tag from the binding, so a call with 1 on a binding with
		// "v" records "v1".
		void OnValue(int32 Value, FString Tag) { Received.Add(FString::Printf(TEXT("%s%d"), *Tag, Value)); }
		int32 Twice(int32 Value) const { return Value * 2; }
		TArray<FString> Received;
	};

	DECLARE_DELEGATE_OneParam(FOnValue, int32);
	DECLARE_DELEGATE_RetVal_OneParam(int32, FTransform1, int32);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnValueMulti, int32);
}

TEST(Delegates, SharedPointerBindingIsWeak)
{
	FOnValue Delegate;
	TArray<FString>* Log = nullptr;
	{
		TSharedRef<FReceiver> Receiver = MakeShared<FReceiver>();
		Log = &Receiver->Received;
		Delegate.BindSP(Receiver, &FReceiver::OnValue, FString(TEXT("v")));
		EXPECT_TRUE(Delegate.ExecuteIfBound(1));
		EXPECT_EQ(Receiver->Received, TArray<FString>{TEXT("v1")});
	}
	// The delegate held only a weak reference, so the receiver died with the block, and calling
	// now reports false instead of touching it.
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound(2));
	(void)Log;
}

TEST(Delegates, BindSpFromThisAndReturnValues)
{
	TSharedRef<FReceiver> Receiver = MakeShared<FReceiver>();
	FTransform1 Doubler = FTransform1::CreateSP(&Receiver.Get(), &FReceiver::Twice);
	EXPECT_EQ(Doubler.Execute(21), 42);
	// Stored arguments follow the caller's own: Value is 1 and Offset is 10.
	FTransform1 Lambda = FTransform1::CreateLambda([](int32 Value, int32 Offset) { return Value + Offset; }, 10);
	EXPECT_EQ(Lambda.Execute(1), 11);
	FTransform1 SpLambda = FTransform1::CreateSPLambda(Receiver, [](int32 Value) { return -Value; });
	EXPECT_EQ(SpLambda.Execute(3), -3);
}

TEST(Delegates, MulticastOrderRemovalAndWeakMembers)
{
	FOnValueMulti Multi;
	TArray<int32> Calls;
	FDelegateHandle Second;
	// Second is captured by reference because it receives its handle only after this lambda has
	// been added.
	Multi.AddLambda([&](int32 Value)
	{
		Calls.Add(Value);
		// Removes a binding that the running broadcast has not reached yet. It must be skipped, so
		// Calls holds 7 and no 70.
		Multi.Remove(Second);
	});
	Second = Multi.AddLambda([&](int32 Value) { Calls.Add(Value * 10); });
	TSharedPtr<FReceiver> Receiver = MakeShared<FReceiver>();
	Multi.AddSP(Receiver.ToSharedRef(), &FReceiver::OnValue, FString(TEXT("r")));
	// Expires the member binding before the broadcast, which has to pass over it.
	Receiver.Reset();
	Multi.Broadcast(7);
	EXPECT_EQ(Calls, TArray<int32>{7});
	EXPECT_TRUE(Multi.IsBound());

	FOnValueMulti Copy = Multi;
	// The copy has its own list, so clearing it leaves Multi bound.
	Copy.Clear();
	EXPECT_TRUE(Multi.IsBound());
}

TEST(SharedPointers, RefCountsAndCasts)
{
	struct FBase : TSharedFromThis<FBase>
	{
		virtual ~FBase() = default;
		int32 Value = 1;
	};
	struct FDerived : FBase
	{
		FDerived() { Value = 2; }
	};
	TSharedPtr<FBase> Base = MakeShareable(new FDerived());
	TWeakPtr<FBase> Weak = Base;
	TSharedRef<FDerived> Derived = StaticCastSharedRef<FDerived>(Base.ToSharedRef());
	EXPECT_EQ(Derived->Value, 2);
	// Base and Derived share one count; the weak pointer does not add to it.
	EXPECT_EQ(Base.GetSharedReferenceCount(), 2);
	EXPECT_EQ(Derived->AsShared(), Base);
	Base.Reset();
	// Derived still owns the object after Base lets go.
	EXPECT_TRUE(Weak.IsValid());
	TSharedPtr<FBase> Empty;
	EXPECT_FALSE(Empty.IsValid());
	EXPECT_TRUE(Weak.Pin().IsValid());

	// The captured unique pointer makes the lambda impossible to copy, so it needs a function type
	// that only moves.
	TUniqueFunction<int32()> MoveOnly = [Owned = MakeUnique<int32>(5)]() { return *Owned; };
	EXPECT_EQ(MoveOnly(), 5);
}
