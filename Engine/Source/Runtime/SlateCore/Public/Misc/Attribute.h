/*
 * Lets a setting be given as a constant or as a delegate that is asked on each read. Get() stores
 * a getter's result in the same member that holds a fixed value, so both kinds are read alike. The
 * constructors, Create and Bind functions differ in how they build the getter, and that choice
 * decides whether the getter's object is watched or must be kept alive by the caller.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <type_traits>

/**
 * A value that is either fixed or read from a getter. A bound attribute calls its getter on every Get(), so widgets
 * always show the current state of what they are bound to. When the getter's owner is gone, the last value stays.
 */
template <typename ObjectType>
class TAttribute
{
public:
	typedef TDelegate<ObjectType()> FGetter;

	TAttribute() = default;

	// The first two constraints leave attributes and getters to their own constructors. The third
	// drops types that ObjectType cannot be built from, so overload resolution moves on instead of
	// failing inside the body.
	template <typename OtherType>
		requires(!std::is_same_v<std::decay_t<OtherType>, TAttribute>
					&& !std::is_same_v<std::decay_t<OtherType>, FGetter>
					&& std::is_constructible_v<ObjectType, const OtherType&>)
	TAttribute(const OtherType& InInitialValue) : Value(static_cast<ObjectType>(InInitialValue)), bIsSet(true)
	{
	}

	TAttribute(ObjectType&& InInitialValue) : Value(MoveTemp(InInitialValue)), bIsSet(true) {}

	// An unbound getter yields an unset attribute, so Get(DefaultValue) returns the default.
	TAttribute(const FGetter& InGetter) : bIsSet(InGetter.IsBound()), Getter(InGetter) {}

	template <typename SourceType>
	TAttribute(const TSharedRef<SourceType>& InUserObject, ObjectType (SourceType::*InMethod)() const)
		: bIsSet(true), Getter(FGetter::CreateSP(InUserObject, InMethod))
	{
	}

	template <typename SourceType>
	TAttribute(SourceType* InUserObject, ObjectType (SourceType::*InMethod)() const)
		: bIsSet(true), Getter(MakeMemberGetter(InUserObject, InMethod))
	{
	}

	static TAttribute Create(const FGetter& InGetter) { return TAttribute(InGetter); }

	template <typename FunctorType>
		requires std::is_invocable_r_v<ObjectType, FunctorType&>
	static TAttribute Create(FunctorType&& InFunctor)
	{
		return TAttribute(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	template <typename FunctorType>
	static TAttribute CreateLambda(FunctorType&& InFunctor)
	{
		return TAttribute(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	const ObjectType& Get() const
	{
		// A weakly bound getter stops being bound once its object dies, and the read then falls
		// through to the stored value.
		if (Getter.IsBound())
		{
			// The returned reference points at this member, so the next read of a bound attribute
			// changes what an earlier caller still holds.
			Value = Getter.Execute();
		}
		return Value;
	}

	// Returns the caller's own reference when unset, so a temporary default must not be kept
	// beyond the statement.
	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

	void Set(const ObjectType& InNewValue)
	{
		// The getter has to go, or the next Get() would overwrite the fixed value.
		Getter.Unbind();
		Value = InNewValue;
		bIsSet = true;
	}

	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return Getter.IsBound(); }
	const FGetter& GetBinding() const { return Getter; }

	// Value is left alone, so an earlier result remains available until the new getter runs.
	void Bind(const FGetter& InGetter)
	{
		bIsSet = true;
		Getter = InGetter;
	}

	template <typename FunctorType>
	void BindLambda(FunctorType&& InFunctor)
	{
		Bind(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	// The object is not tracked; it must outlive the binding, or the attribute must be set or
	// bound anew first.
	template <typename SourceType>
	void BindRaw(SourceType* InUserObject, ObjectType (SourceType::*InMethod)() const)
	{
		Bind(FGetter::CreateRaw(InUserObject, InMethod));
	}

	template <typename SourceType>
	void BindRaw(SourceType* InUserObject, ObjectType (SourceType::*InMethod)())
	{
		Bind(FGetter::CreateRaw(InUserObject, InMethod));
	}

	template <typename SourceType, typename MethodType>
	void Bind(SourceType* InUserObject, MethodType InMethod)
	{
		Bind(MakeMemberGetter(InUserObject, InMethod));
	}

	template <typename FunctionType>
	void BindStatic(FunctionType InFunction)
	{
		Bind(FGetter::CreateStatic(InFunction));
	}

	bool IdenticalTo(const TAttribute& Other) const
	{
		// Bound attributes are compared by delegate handle: no getter runs, and two bindings that
		// happen to return the same value are not identical for that reason.
		if (IsBound() || Other.IsBound())
		{
			return Getter.GetHandle() == Other.Getter.GetHandle();
		}
		return bIsSet == Other.bIsSet && Value == Other.Value;
	}

	// Widgets hand out shared references to themselves, so a member getter on one is bound weakly.
	template <typename SourceType, typename MethodType>
	static FGetter MakeMemberGetter(SourceType* InUserObject, MethodType InMethod)
	{
		// Decided at compile time by whether the type has AsShared(). Other types get a raw
		// binding, whose object the caller must keep alive.
		if constexpr (requires(SourceType* Object) { Object->AsShared(); })
		{
			return FGetter::CreateSP(InUserObject, InMethod);
		}
		else
		{
			return FGetter::CreateRaw(InUserObject, InMethod);
		}
	}

private:
	// Mutable so that the const Get() can refresh it; ObjectType must be default constructible.
	mutable ObjectType Value = ObjectType();
	bool bIsSet = false;
	FGetter Getter;
};

// The attribute's type comes from what the functor returns, without const or reference: a lambda
// returning const FMargin& makes a TAttribute<FMargin>.
template <typename FunctorType>
auto MakeAttributeLambda(FunctorType&& InFunctor) -> TAttribute<std::decay_t<decltype(InFunctor())>>
{
	return TAttribute<std::decay_t<decltype(InFunctor())>>::Create(Forward<FunctorType>(InFunctor));
}

template <typename SourceType, typename ReturnType>
TAttribute<ReturnType> MakeAttributeSP(SourceType* InUserObject, ReturnType (SourceType::*InMethod)() const)
{
	return TAttribute<ReturnType>::Create(TAttribute<ReturnType>::FGetter::CreateSP(InUserObject, InMethod));
}

// Binds without tracking the object, even for a type that MakeMemberGetter would bind weakly.
template <typename SourceType, typename ReturnType>
TAttribute<ReturnType> MakeAttributeRaw(const SourceType* InUserObject, ReturnType (SourceType::*InMethod)() const)
{
	return TAttribute<ReturnType>::Create(TAttribute<ReturnType>::FGetter::CreateRaw(InUserObject, InMethod));
}
