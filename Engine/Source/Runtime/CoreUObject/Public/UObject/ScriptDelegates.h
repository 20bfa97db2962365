// Dynamic delegates: bound to a UObject and one of its functions by name, as Blueprint-assignable events are.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

namespace UE::CoreUObject::Private
{
	// "&UFoo::OnThing" -> "OnThing"
	COREUOBJECT_API FName FunctionNameFromText(const TCHAR* Text);
}

/** Calls every bound function of objects that are still alive, in the order bound. */
template <typename... ParamTypes>
class TDynamicMulticastDelegate
{
public:
	using FDynamicDelegateTag = void;
	// Read at compile time by CreateProperty to choose between the multicast and the single
	// delegate property.
	static constexpr bool bIsMulticast = true;

	// Does not look for duplicates: binding the same function twice makes it run twice per
	// broadcast. A null object is ignored.
	template <typename UserClass, typename MethodType>
	void __Internal_AddDynamic(UserClass* Object, MethodType Method, FName FunctionName)
	{
		if (!Object)
		{
			return;
		}
		// The lambda holds a raw pointer that does not keep the object alive. The weak pointer
		// beside it is what Broadcast tests first, so Invoke must not be called without that test.
		Bindings.Add(FBinding{FWeakObjectPtr(Object), FunctionName,
			[Object, Method](ParamTypes... Params) { (Object->*Method)(Params...); }});
	}
	template <typename UserClass, typename MethodType>
	void __Internal_AddUniqueDynamic(UserClass* Object, MethodType Method, FName FunctionName)
	{
		// Identity is object plus function name; Method itself is not compared.
		if (!__Internal_IsAlreadyBound(Object, Method, FunctionName))
		{
			__Internal_AddDynamic(Object, Method, FunctionName);
		}
	}
	template <typename UserClass, typename MethodType>
	void __Internal_RemoveDynamic(UserClass* Object, MethodType Method, FName FunctionName)
	{
		// Passing true also finds an object already marked for destruction, so it can still unbind
		// itself while being torn down.
		Bindings.RemoveAll([&](const FBinding& Binding)
		{ return Binding.Object.Get(true) == Object && Binding.FunctionName == FunctionName; });
	}
	template <typename UserClass, typename MethodType>
	bool __Internal_IsAlreadyBound(UserClass* Object, MethodType Method, FName FunctionName) const
	{
		return Bindings.ContainsByPredicate([&](const FBinding& Binding)
		{ return Binding.Object.Get(true) == Object && Binding.FunctionName == FunctionName; });
	}

	void Broadcast(ParamTypes... Params) const
	{
		// Iterates over a copy, so a bound function may add or remove bindings without disturbing
		// the loop. Such changes count from the next broadcast: a function removed midway is still
		// called this time if its object is alive.
		const TArray<FBinding> Current = Bindings;
		for (const FBinding& Binding : Current)
		{
			// Tested just before each call, because an earlier function in the same broadcast may
			// have destroyed this object.
			if (Binding.Object.IsValid())
			{
				Binding.Invoke(Params...);
			}
		}
	}
	bool IsBound() const
	{
		// Bindings of dead objects stay in the array and are skipped, so a non-empty array does
		// not by itself mean bound.
		return Bindings.ContainsByPredicate([](const FBinding& Binding) { return Binding.Object.IsValid(); });
	}
	void Clear() { Bindings.Empty(); }
	void RemoveAll(const UObject* Object)
	{
		Bindings.RemoveAll([Object](const FBinding& Binding) { return Binding.Object.Get(true) == Object; });
	}

private:
	struct FBinding
	{
		FWeakObjectPtr Object;
		FName FunctionName;
		TFunction<void(ParamTypes...)> Invoke;
	};

	TArray<FBinding> Bindings;
};

/** One bound function of one object; unbound once the object is gone. */
template <typename RetType, typename... ParamTypes>
class TDynamicDelegate
{
public:
	using FDynamicDelegateTag = void;
	static constexpr bool bIsMulticast = false;

	template <typename UserClass, typename MethodType>
	void __Internal_BindDynamic(UserClass* Object, MethodType Method, FName InFunctionName)
	{
		// Replaces any earlier binding. With a null object Invoke is still set, yet IsBound stays
		// false because the weak pointer is null.
		Object_ = FWeakObjectPtr(Object);
		FunctionName = InFunctionName;
		Invoke = [Object, Method](ParamTypes... Params) -> RetType { return (Object->*Method)(Params...); };
	}
	bool IsBound() const { return Object_.IsValid() && static_cast<bool>(Invoke); }
	// Checking IsBound first keeps a null argument from matching a delegate whose object is gone.
	bool IsBoundToObject(const void* Object) const { return IsBound() && Object_.Get() == Object; }
	void Unbind()
	{
		Object_.Reset();
		FunctionName = FName();
		Invoke = nullptr;
	}
	void Clear() { Unbind(); }
	FName GetFunctionName() const { return FunctionName; }
	UObject* GetUObject() const { return Object_.Get(); }
	RetType Execute(ParamTypes... Params) const
	{
		// The caller must make sure the delegate is bound, as there is no return value to fall
		// back on.
		checkf(IsBound(), TEXT("Execute called on an unbound dynamic delegate"));
		return Invoke(Params...);
	}
	// Available just for void delegates, since a skipped call could not supply a result. The extra
	// parameter R makes the condition part of overload resolution, so other delegates still
	// compile as long as they don't call it.
	template <typename R = RetType, typename = std::enable_if_t<std::is_void_v<R>>>
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		if (!IsBound())
		{
			return false;
		}
		Invoke(Params...);
		return true;
	}

private:
	FWeakObjectPtr Object_;
	FName FunctionName;
	TFunction<RetType(ParamTypes...)> Invoke;
};

// Turns the argument's spelling into the name, so callers must write the function out, as in
// &UFoo::OnThing, and not pass a variable holding it.
#define UE_DYNAMIC_FUNCTION_NAME(FuncName) UE::CoreUObject::Private::FunctionNameFromText(TEXT(#FuncName))
// Used like a method: Event.AddDynamic(this, &UFoo::OnThing) becomes a call to
// __Internal_AddDynamic with the name appended. Being a macro, it rewrites any AddDynamic(...)
// with two arguments wherever this header is included.
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, UE_DYNAMIC_FUNCTION_NAME(FuncName))
#define AddUniqueDynamic(UserObject, FuncName) \
	__Internal_AddUniqueDynamic(UserObject, FuncName, UE_DYNAMIC_FUNCTION_NAME(FuncName))
#define RemoveDynamic(UserObject, FuncName) \
	__Internal_RemoveDynamic(UserObject, FuncName, UE_DYNAMIC_FUNCTION_NAME(FuncName))
#define IsAlreadyBound(UserObject, FuncName) \
	__Internal_IsAlreadyBound(UserObject, FuncName, UE_DYNAMIC_FUNCTION_NAME(FuncName))
#define BindDynamic(UserObject, FuncName) \
	__Internal_BindDynamic(UserObject, FuncName, UE_DYNAMIC_FUNCTION_NAME(FuncName))

// Declares a new class and not an alias, so two delegates with equal parameters remain distinct
// types.
#define UE_DYNAMIC_MULTICAST(Name, ...)                        \
	class Name : public TDynamicMulticastDelegate<__VA_ARGS__> \
	{                                                          \
	};
#define UE_DYNAMIC_SINGLE(Name, ...)                  \
	class Name : public TDynamicDelegate<__VA_ARGS__> \
	{                                                 \
	};

// The parameter names serve as documentation and are dropped: a OneParam declaration of FOnHit
// with float and Damage derives from TDynamicMulticastDelegate<float>.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) UE_DYNAMIC_MULTICAST(Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) UE_DYNAMIC_MULTICAST(Name, T1)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) UE_DYNAMIC_MULTICAST(Name, T1, T2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
	UE_DYNAMIC_MULTICAST(Name, T1, T2, T3)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) \
	UE_DYNAMIC_MULTICAST(Name, T1, T2, T3, T4)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	UE_DYNAMIC_MULTICAST(Name, T1, T2, T3, T4, T5)
// Single delegates take their return type as the first template argument, so these pass void and
// the RetVal forms pass Ret.
#define DECLARE_DYNAMIC_DELEGATE(Name) UE_DYNAMIC_SINGLE(Name, void)
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) UE_DYNAMIC_SINGLE(Name, void, T1)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) UE_DYNAMIC_SINGLE(Name, void, T1, T2)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) UE_DYNAMIC_SINGLE(Name, void, T1, T2, T3)
#define DECLARE_DYNAMIC_DELEGATE_RetVal(Ret, Name) UE_DYNAMIC_SINGLE(Name, Ret)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(Ret, Name, T1, N1) UE_DYNAMIC_SINGLE(Name, Ret, T1)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(Ret, Name, T1, N1, T2, N2) UE_DYNAMIC_SINGLE(Name, Ret, T1, T2)
