/*
 * Lets a scoped enum be used as a bit set: each operator casts its operands to the enum's
 * underlying integer type, works on the bits there, and casts a combined value back to the enum.
 * The macro expands to free functions, so it belongs at namespace scope, after the enum and once
 * for it. The two templates do their own casts and work without the macro. A scoped enum still has
 * no implicit conversion to bool, so a masked value can't stand as a condition by itself; the
 * templates or operator! give the bool. operator~ flips every bit of the underlying type,
 * including those no enumerator names, so its result suits masking with &.
 */
#pragma once

#include <type_traits>

// The bit operators of an enum class that is a set of flags, and the tests of its flags.
#define ENUM_CLASS_FLAGS(Enum)                                                                      \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs)                                          \
	{                                                                                               \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); \
	}                                                                                               \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs)                                          \
	{                                                                                               \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); \
	}                                                                                               \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs)                                          \
	{                                                                                               \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); \
	}                                                                                               \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs)                                             \
	{                                                                                               \
		return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);       \
	}                                                                                               \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs)                                             \
	{                                                                                               \
		return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);       \
	}                                                                                               \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs)                                             \
	{                                                                                               \
		return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);       \
	}                                                                                               \
	inline constexpr bool operator!(Enum E)                                                         \
	{                                                                                               \
		return !(std::underlying_type_t<Enum>)E;                                                    \
	}                                                                                               \
	inline constexpr Enum operator~(Enum E)                                                         \
	{                                                                                               \
		return (Enum) ~(std::underlying_type_t<Enum>)E;                                             \
	}

// True when at least one bit of Contains is set in Flags: 0b0110 tested against 0b0011 shares
// 0b0010, so the answer is true. A Contains of zero shares no bit and gives false.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) != 0;
}

// Stricter than EnumHasAnyFlags: 0b0110 tested against 0b0011 leaves 0b0010, which differs from
// 0b0011, so the answer is false. A Contains of zero gives true, the opposite of the other test.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	// The masked bits are compared with Contains, not with zero, because a partial match is also
	// non-zero.
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains)
		== (std::underlying_type_t<Enum>)Contains;
}
