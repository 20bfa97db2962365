/*
 * Wraps callables of a given signature in three kinds that differ in ownership: TFunction owns a
 * copyable callable through std::function, TUniqueFunction owns one on the heap behind a virtual
 * call, and TFunctionRef only points at one. All three hide the callable's type, so code that
 * takes them need not be a template.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <functional>
#include <memory>

template <typename FuncType>
class TFunction;

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)> : public std::function<Ret(ParamTypes...)>
{
public:
	using std::function<Ret(ParamTypes...)>::function;
	TFunction() = default;

	bool IsSet() const { return static_cast<bool>(*this); }
	// Goes through an empty TFunction made from nullptr, as this class's own assignment operators
	// hide those of std::function.
	void Reset() { *this = nullptr; }
};

// A callable that may own move-only state (a captured TUniquePtr, say); it cannot be copied.
template <typename FuncType>
class TUniqueFunction;

template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	struct ICallable
	{
		// Virtual so that Callable can destroy the functor and its captures through this base.
		virtual ~ICallable() = default;
		virtual Ret Call(ParamTypes... Params) = 0;
	};

	template <typename FunctorType>
	struct TCallable final : ICallable
	{
		explicit TCallable(FunctorType&& InFunctor) : Functor(MoveTemp(InFunctor)) {}
		Ret Call(ParamTypes... Params) override { return std::invoke(Functor, Forward<ParamTypes>(Params)...); }
		FunctorType Functor;
	};

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}

	// The first condition keeps this template from taking over moves of a TUniqueFunction; the
	// second removes it for callables that do not fit the signature.
	template <typename FunctorType,
		typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction>
			&& std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>>>
	TUniqueFunction(FunctorType&& Functor)
	{
		// A null function pointer or an empty TFunction tests false and leaves this object unset,
		// so IsSet reports it as such.
		if constexpr (std::is_constructible_v<bool, std::decay_t<FunctorType>>)
		{
			if (!Functor)
			{
				return;
			}
		}
		Callable = std::make_unique<TCallable<std::decay_t<FunctorType>>>(
			std::decay_t<FunctorType>(Forward<FunctorType>(Functor)));
	}

	TUniqueFunction(TUniqueFunction&&) noexcept = default;
	TUniqueFunction& operator=(TUniqueFunction&&) noexcept = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	// Const covers the pointer and not the functor, so a mutable lambda can still change its
	// captures here.
	Ret operator()(ParamTypes... Params) const
	{
		check(Callable);
		return Callable->Call(Forward<ParamTypes>(Params)...);
	}

	explicit operator bool() const { return Callable != nullptr; }
	bool IsSet() const { return Callable != nullptr; }
	void Reset() { Callable.reset(); }

private:
	std::unique_ptr<ICallable> Callable;
};

// A non-owning reference to a callable, valid for as long as the callable it was made from.
template <typename FuncType>
class TFunctionRef;

template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// The captureless lambda becomes a plain function pointer that remembers FunctorType, const
	// included, and casts Object back to it.
	template <typename FunctorType,
		typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef>
			&& std::is_invocable_r_v<Ret, FunctorType&, ParamTypes...>>>
	TFunctionRef(FunctorType&& Functor)
		: Object(const_cast<void*>(static_cast<const void*>(std::addressof(Functor))))
		, Invoker([](void* Obj, ParamTypes... Params) -> Ret
	{ return std::invoke(*static_cast<std::remove_reference_t<FunctorType>*>(Obj), Forward<ParamTypes>(Params)...); })
	{
	}

	Ret operator()(ParamTypes... Params) const { return Invoker(Object, Forward<ParamTypes>(Params)...); }

private:
	void* Object;
	Ret (*Invoker)(void*, ParamTypes...);
};
