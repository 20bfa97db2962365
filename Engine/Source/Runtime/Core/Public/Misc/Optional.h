/*
 * Holds a value or nothing, by wrapping std::optional behind Unreal-style names. The dereference
 * operators go through GetValue and so share its check that a value is set, while Get and
 * GetPtrOrNull accept the empty state.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <optional>

template <typename OptionalType>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const OptionalType& InValue) : Value(InValue) {}
	TOptional(OptionalType&& InValue) : Value(MoveTemp(InValue)) {}
	TOptional(std::nullopt_t) {}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }

	OptionalType& GetValue()
	{
		check(IsSet());
		return *Value;
	}
	const OptionalType& GetValue() const
	{
		check(IsSet());
		return *Value;
	}
	/* Returns a copy, so the result stays usable after DefaultValue or this object is gone. */
	OptionalType Get(const OptionalType& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }
	const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }
	OptionalType* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
	OptionalType& operator*() { return GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }

	void Reset() { Value.reset(); }
	template <typename... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		/* A value already held is destroyed before the new one is built. */
		return Value.emplace(Forward<ArgTypes>(Args)...);
	}

	/* Two empty optionals are equal; an empty one differs from any set one. */
	bool operator==(const TOptional& Other) const { return Value == Other.Value; }
	bool operator!=(const TOptional& Other) const { return Value != Other.Value; }

private:
	std::optional<OptionalType> Value;
};

template <typename T>
TOptional<std::decay_t<T>> MakeOptional(T&& Value)
{
	/* Decay strips references and const, so an lvalue argument is copied into the result. */
	return TOptional<std::decay_t<T>>(Forward<T>(Value));
}

inline constexpr std::nullopt_t NullOpt = std::nullopt;
