/*
 * Implements single-cast and multicast callbacks on top of type-erased functions. Each Bind call
 * first goes through Reset, which clears the old binding and issues a new handle, and then stores
 * an Invoker that makes the call and, for weak bindings, an AliveCheck that IsBound consults. The
 * Create functions build an empty delegate and hand it to the matching Bind. A multicast delegate
 * stores copies of such delegates in a shared list; a copy keeps the handle of its source, and
 * that handle is what Remove and a running Broadcast match on. No locking is done here.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <functional>
#include <type_traits>

// Identifies one binding of a delegate, so that it can be removed from a multicast delegate later.
class CORE_API FDelegateHandle
{
public:
	// Tag type that sets the generating constructor apart from the default one, which leaves the
	// handle invalid.
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	// Two default-constructed handles compare equal, since both hold ID 0; test IsValid before
	// treating equality as the same binding.
	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType);

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }
	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	// Zero is reserved for "no binding", which both IsValid and Reset rely on, so a generated
	// handle must not be zero.
	uint64 ID = 0;
};

namespace UE::Delegates::Private
{
	// AsShared can be typed on a base class that carries the shared-from-this support, hence the
	// cast back down to UserClass. The object must already be owned by a shared pointer. The
	// result shares that owner's control block, so it expires together with the owner.
	template <typename UserClass>
	std::weak_ptr<UserClass> WeakFromSharedThis(const UserClass* Object)
	{
		UserClass* Mutable = const_cast<UserClass*>(Object);
		return std::static_pointer_cast<UserClass>(Mutable->AsShared().GetStdPtr());
	}

	template <typename MethodType, bool bConst, typename UserClass, typename Ret, typename... ParamTypes>
	struct TMemberFunctionPtr;

	template <typename UserClass, typename Ret, typename... ArgTypes>
	using TMethodPtr = Ret (UserClass::*)(ArgTypes...);
	template <typename UserClass, typename Ret, typename... ArgTypes>
	using TConstMethodPtr = Ret (UserClass::*)(ArgTypes...) const;
}

// Only the function-signature specialization below is defined, so TDelegate<int32> does not
// compile while TDelegate<int32()> does.
template <typename FuncType>
class TDelegate;

/**
 * A single-cast delegate. Bindings to shared-pointer owners and UObjects are weak: once the owner is gone the
 * delegate reports itself unbound and ExecuteIfBound does nothing.
 */
template <typename Ret, typename... ParamTypes>
class TDelegate<Ret(ParamTypes...)>
{
public:
	typedef Ret RetValType;
	typedef Ret TFuncType(ParamTypes...);

	TDelegate() = default;
	// Implicit, so nullptr can be passed or assigned where a delegate is expected. Assigning
	// nullptr leaves an invalid handle, whereas Unbind leaves a newly generated one.
	TDelegate(std::nullptr_t) {}

	// PayloadTypes is deduced from the function's trailing parameters alone, because std::decay_t
	// blocks deduction from the arguments. For TDelegate<void(int32)> and a function void(int32,
	// float), the payload is one float, and an int argument is converted to it.
	template <typename... PayloadTypes>
	static TDelegate CreateStatic(Ret (*Function)(ParamTypes..., PayloadTypes...),
		std::decay_t<PayloadTypes>... Payload)
	{
		TDelegate Result;
		Result.BindStatic(Function, MoveTemp(Payload)...);
		return Result;
	}

	template <typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateLambda(FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindLambda(Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename OwnerType, typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateWeakLambda(OwnerType* Owner, FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindWeakLambda(Owner, Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename OwnerType, ESPMode Mode, typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateSPLambda(const TSharedRef<OwnerType, Mode>& Owner, FunctorType&& Functor,
		PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindSPLambda(Owner, Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	// Converts to a shared reference first, so the pointer must not be null.
	template <typename OwnerType, ESPMode Mode, typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateSPLambda(const TSharedPtr<OwnerType, Mode>& Owner, FunctorType&& Functor,
		PayloadTypes&&... Payload)
	{
		return CreateSPLambda(Owner.ToSharedRef(), Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
	}

	// Calls BindWeakOwner directly because BindSPLambda accepts only a shared reference; the owner
	// is looked up through AsShared.
	template <typename OwnerType, typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateSPLambda(OwnerType* Owner, FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindWeakOwner(UE::Delegates::Private::WeakFromSharedThis(Owner), Owner, Forward<FunctorType>(Functor),
			Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindRaw(Object, Method, Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindSP(Object, Method, Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, MethodType Method, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindSP(Object, Method, Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, MethodType Method, PayloadTypes&&... Payload)
	{
		return CreateSP(Object.ToSharedRef(), Method, Forward<PayloadTypes>(Payload)...);
	}

	// Takes exactly the same path as CreateSP, so both kinds of binding behave alike.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateThreadSafeSP(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		return CreateSP(Object, Method, Forward<PayloadTypes>(Payload)...);
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		TDelegate Result;
		Result.BindUObject(Object, Method, Forward<PayloadTypes>(Payload)...);
		return Result;
	}

	template <typename... PayloadTypes>
	void BindStatic(Ret (*Function)(ParamTypes..., PayloadTypes...), std::decay_t<PayloadTypes>... Payload)
	{
		Reset(nullptr);
		// The payload is held by value and passed as const lvalues, so each call starts from the
		// same stored values.
		Invoker = [Function, ... Payload = MoveTemp(Payload)](ParamTypes... Params) -> Ret
		{ return Function(Forward<ParamTypes>(Params)..., Payload...); };
	}

	// No owner is recorded and no AliveCheck is set: whatever the functor captures by pointer or
	// reference must outlive the binding. RemoveAll cannot find it by object, so keep the handle
	// for removal.
	template <typename FunctorType, typename... PayloadTypes>
	void BindLambda(FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		Reset(nullptr);
		Invoker = MakeInvoker(Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
	}

	// Bound to a UObject (weakly) or, for any other owner, to a shared-pointer owner found through TSharedFromThis.
	template <typename OwnerType, typename FunctorType, typename... PayloadTypes>
	void BindWeakLambda(OwnerType* Owner, FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		Reset(Owner);
		// The argument type depends on the template, so the guard function is looked up when this
		// is instantiated; that is why it may be declared after this class.
		auto Guard = MakeDelegateObjectGuard(Owner);
		AliveCheck = [Guard]() { return Guard.IsValid(); };
		Invoker = MakeInvoker(Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
	}

	template <typename OwnerType, ESPMode Mode, typename FunctorType, typename... PayloadTypes>
	void BindSPLambda(const TSharedRef<OwnerType, Mode>& Owner, FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		BindWeakOwner(std::weak_ptr<OwnerType>(Owner.GetStdPtr()), &Owner.Get(), Forward<FunctorType>(Functor),
			Forward<PayloadTypes>(Payload)...);
	}

	// The object's lifetime is not tracked: IsBound stays true after it is destroyed, so the owner
	// must unbind or outlive the delegate. The address is still recorded, which lets RemoveAll and
	// IsBoundToObject find the binding.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	void BindRaw(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		Reset(Object);
		Invoker = MakeInvoker(BindMethod(Object, Method), Forward<PayloadTypes>(Payload)...);
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... PayloadTypes>
	void BindSP(const TSharedRef<UserClass, Mode>& Object, MethodType Method, PayloadTypes&&... Payload)
	{
		BindWeakMethod(std::weak_ptr<UserClass>(Object.GetStdPtr()), &Object.Get(), Method,
			Forward<PayloadTypes>(Payload)...);
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... PayloadTypes>
	void BindSP(const TSharedPtr<UserClass, Mode>& Object, MethodType Method, PayloadTypes&&... Payload)
	{
		BindSP(Object.ToSharedRef(), Method, Forward<PayloadTypes>(Payload)...);
	}

	// Object must already be held by a shared pointer, because its weak reference comes from
	// AsShared.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	void BindSP(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		BindWeakMethod(UE::Delegates::Private::WeakFromSharedThis(Object), Object, Method,
			Forward<PayloadTypes>(Payload)...);
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	void BindThreadSafeSP(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		BindSP(Object, Method, Forward<PayloadTypes>(Payload)...);
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	void BindUObject(UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		Reset(Object);
		auto Guard = MakeDelegateObjectGuard(Object);
		AliveCheck = [Guard]() { return Guard.IsValid(); };
		Invoker = MakeInvoker(BindMethod(Object, Method), Forward<PayloadTypes>(Payload)...);
	}

	// A missing AliveCheck counts as alive, which is the case for static, plain lambda and raw
	// bindings.
	bool IsBound() const { return static_cast<bool>(Invoker) && (!AliveCheck || AliveCheck()); }
	// Compares plain addresses. With multiple inheritance, a pointer to another base of the same
	// object can differ from the one that was bound and then does not match.
	bool IsBoundToObject(const void* Object) const { return Object != nullptr && Owner == Object && IsBound(); }
	// Returns the recorded address without checking liveness, so use it as a key and do not
	// dereference it on the strength of this call. It is null for static and plain lambda
	// bindings.
	const void* GetObjectForTimerManager() const { return Owner; }
	void Unbind() { Reset(nullptr); }
	FDelegateHandle GetHandle() const { return Handle; }

	// Unlike ExecuteIfBound this must have a result to return, so being bound is a precondition;
	// test IsBound first.
	Ret Execute(ParamTypes... Params) const
	{
		checkf(IsBound(), TEXT("Execute called on an unbound delegate"));
		return Invoker(Forward<ParamTypes>(Params)...);
	}

	// Exists only for delegates returning void, since an unbound delegate would have no value to
	// give back. The extra parameter R delays the test until the call, so that TDelegate<int32()>
	// itself still compiles.
	template <typename R = Ret, typename = std::enable_if_t<std::is_void_v<R>>>
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		if (!IsBound())
		{
			return false;
		}
		Invoker(Forward<ParamTypes>(Params)...);
		return true;
	}

	explicit operator bool() const { return IsBound(); }

	// Lets the multicast delegate read Invoker in Add and Owner in RemoveAll.
	template <typename...>
	friend class TMulticastDelegateBase;

private:
	// Stores decayed copies of the functor and payload, then appends the payload after the call's
	// own parameters: a functor bound with payload 7 and executed with 3 runs as Functor(3, 7).
	// The payload is passed as lvalues so that it survives repeated calls, and the closure is
	// mutable so that functors with non-const call operators work.
	template <typename FunctorType, typename... PayloadTypes>
	static TFunction<Ret(ParamTypes...)> MakeInvoker(FunctorType&& Functor, PayloadTypes&&... Payload)
	{
		return [Functor = std::decay_t<FunctorType>(Forward<FunctorType>(Functor)),
				   ... Payload = std::decay_t<PayloadTypes>(Forward<PayloadTypes>(Payload))](
				   ParamTypes... Params) mutable -> Ret
		{ return std::invoke(Functor, Forward<ParamTypes>(Params)..., Payload...); };
	}

	// Turns an object and member pointer into an ordinary functor, so methods and lambdas share
	// MakeInvoker. It captures the raw pointer only; keeping the object alive is left to the
	// caller's AliveCheck or pin.
	template <typename UserClass, typename MethodType>
	static auto BindMethod(UserClass* Object, MethodType Method)
	{
		return [Object, Method](auto&&... Args) -> Ret
		{ return std::invoke(Method, Object, Forward<decltype(Args)>(Args)...); };
	}

	// Common end point of the shared-pointer bindings. OwnerKey serves only for address
	// comparison, while Weak decides liveness. Reset has to come first, because it would otherwise
	// wipe the new AliveCheck and Invoker.
	template <typename UserClass, typename FunctorType, typename... PayloadTypes>
	void BindWeakOwner(std::weak_ptr<UserClass> Weak, const void* OwnerKey, FunctorType&& Functor,
		PayloadTypes&&... Payload)
	{
		Reset(OwnerKey);
		AliveCheck = [Weak]() { return !Weak.expired(); };
		auto Inner = MakeInvoker(Forward<FunctorType>(Functor), Forward<PayloadTypes>(Payload)...);
		// Keep the owner alive for the length of the call.
		Invoker = [Weak, Inner = MoveTemp(Inner)](ParamTypes... Params) -> Ret
		{
			// Without this local reference, a callback that drops the last other reference to its
			// owner would destroy the object it is still running in.
			const std::shared_ptr<UserClass> Pinned = Weak.lock();
			check(Pinned != nullptr);
			return Inner(Forward<ParamTypes>(Params)...);
		};
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	void BindWeakMethod(std::weak_ptr<UserClass> Weak, UserClass* Object, MethodType Method, PayloadTypes&&... Payload)
	{
		BindWeakOwner(MoveTemp(Weak), Object, BindMethod(Object, Method), Forward<PayloadTypes>(Payload)...);
	}

	// Every rebinding gets a new handle, so a handle obtained earlier no longer identifies this
	// delegate. Copies made before keep the old handle and the old binding.
	void Reset(const void* NewOwner)
	{
		Invoker = nullptr;
		AliveCheck = nullptr;
		Owner = NewOwner;
		Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
	}

	// Empty means nothing was ever bound or the delegate was unbound; multicast Add tests this
	// field alone.
	TFunction<Ret(ParamTypes...)> Invoker;
	TFunction<bool()> AliveCheck;
	const void* Owner = nullptr;
	FDelegateHandle Handle;
};

/**
 * A multicast delegate: any number of bindings, called in the order they were added. A binding removed while a
 * broadcast runs is not called afterwards; a binding added during a broadcast waits for the next one.
 */
template <typename... ParamTypes>
class TMulticastDelegateBase
{
public:
	typedef TDelegate<void(ParamTypes...)> FDelegate;

	TMulticastDelegateBase() = default;
	// A copy gets its own invocation list.
	TMulticastDelegateBase(const TMulticastDelegateBase& Other)
		: Bindings(std::make_shared<TArray<FDelegate>>(*Other.Bindings))
	{
	}
	TMulticastDelegateBase& operator=(const TMulticastDelegateBase& Other)
	{
		if (this != &Other)
		{
			Bindings = std::make_shared<TArray<FDelegate>>(*Other.Bindings);
		}
		return *this;
	}

	// Refuses a delegate without an Invoker and returns an invalid handle. A weak binding whose
	// owner has already gone is still stored. Adding the same delegate twice stores two entries
	// with one handle, so both are called and one Remove takes out both.
	FDelegateHandle Add(const FDelegate& Delegate)
	{
		if (!Delegate.Invoker)
		{
			return FDelegateHandle();
		}
		Bindings->Add(Delegate);
		return Delegate.GetHandle();
	}

	FDelegateHandle Add(FDelegate&& Delegate)
	{
		// Passing a const lvalue selects the overload above rather than this one again.
		const FDelegate Copy(MoveTemp(Delegate));
		return Add(Copy);
	}

	template <typename... ArgTypes>
	FDelegateHandle AddStatic(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateStatic(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateLambda(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddWeakLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateWeakLambda(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddSPLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSPLambda(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddRaw(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateRaw(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddSP(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddThreadSafeSP(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddUObject(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateUObject(Forward<ArgTypes>(Args)...));
	}

	// An invalid handle, such as the one from a refused Add, is turned away before the list is
	// searched.
	bool Remove(FDelegateHandle Handle)
	{
		return Handle.IsValid()
			&& Bindings->RemoveAll([Handle](const FDelegate& Binding) { return Binding.GetHandle() == Handle; }) > 0;
	}

	// Returns how many bindings were removed, counting those whose owner has already expired. A
	// null Object matches bindings stored without an owner, such as static functions and plain
	// lambdas.
	int32 RemoveAll(const void* Object)
	{
		return Bindings->RemoveAll([Object](const FDelegate& Binding) { return Binding.Owner == Object; });
	}

	// Empties the list in place, so a broadcast in progress sees it and skips the bindings it has
	// not reached.
	void Clear() { Bindings->Empty(); }

	// Expired bindings remain in the list until removed, so a non-empty list alone does not mean
	// that anything would be called.
	bool IsBound() const
	{
		return Bindings->ContainsByPredicate([](const FDelegate& Binding) { return Binding.IsBound(); });
	}

	bool IsBoundToObject(const void* Object) const
	{
		return Bindings->ContainsByPredicate(
			[Object](const FDelegate& Binding) { return Binding.IsBoundToObject(Object); });
	}

	void Broadcast(ParamTypes... Params) const
	{
		// The list may change while it is being called; keep this generation alive and re-check membership.
		const TArray<FDelegate> Snapshot = *Bindings;
		// Holding the list itself, not just the delegate, lets the loop finish even if a callback
		// destroys or reassigns this multicast delegate. Say A, B and C are bound, and A removes B
		// and adds D: B fails the membership test, C runs, and D is absent from Snapshot.
		const std::shared_ptr<TArray<FDelegate>> Live = Bindings;
		for (const FDelegate& Binding : Snapshot)
		{
			const FDelegateHandle Handle = Binding.GetHandle();
			if (!Live->ContainsByPredicate([Handle](const FDelegate& Other) { return Other.GetHandle() == Handle; }))
			{
				continue;
			}
			// Parameters are passed as lvalues, not forwarded, because moving them into the first
			// binding would leave later ones with emptied values.
			Binding.ExecuteIfBound(Params...);
		}
	}

private:
	// Never null: the class declares only copy operations, so moving a multicast delegate copies
	// the list and leaves the source usable.
	std::shared_ptr<TArray<FDelegate>> Bindings = std::make_shared<TArray<FDelegate>>();
};

template <typename FuncType>
class TMulticastDelegate;

// Only void signatures are specialized, as several bindings have no single result to return.
template <typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)> : public TMulticastDelegateBase<ParamTypes...>
{
};

// Owners that are not UObjects are guarded through the shared pointer that owns them.
template <typename OwnerType>
auto MakeDelegateObjectGuard(OwnerType* Owner)
	-> decltype(Owner->AsShared(), std::declval<TWeakPtr<std::remove_const_t<OwnerType>>>())
{
	return TWeakPtr<std::remove_const_t<OwnerType>>(UE::Delegates::Private::WeakFromSharedThis(Owner));
}

#include "Delegates/DelegateCombinations.h"
