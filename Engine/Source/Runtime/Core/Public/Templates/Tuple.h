/*
 * Supplies a key-value pair and a tuple built on std::tuple, both with a GetTypeHash overload
 * found by argument type. A pair's hash goes through HashCombine, a tuple's through
 * HashCombineFast, so a pair and a tuple of the same two values are not interchangeable as hash
 * keys. Despite its name, MakeTuple builds the pair.
 */
#pragma once

#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <tuple>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;
	template <typename K, typename V>
	TPair(K&& InKey, V&& InValue) : Key(Forward<K>(InKey)), Value(Forward<V>(InValue))
	{
	}

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
	// Uses only operator< of the two types, comparing values once neither key is less. For (1,5) <
	// (1,7): 1 < 1 is false both ways, so 5 < 7 decides.
	bool operator<(const TPair& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }
};

// Decay makes the pair own plain values: a reference argument is stored as a copy, and a string
// literal as a pointer.
template <typename K, typename V>
TPair<std::decay_t<K>, std::decay_t<V>> MakeTuple(K&& Key, V&& Value)
{
	return TPair<std::decay_t<K>, std::decay_t<V>>(Forward<K>(Key), Forward<V>(Value));
}

template <typename K, typename V>
uint32 GetTypeHash(const TPair<K, V>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}

/** A fixed list of values of any types, read with Get<Index>(). */
template <typename... Types>
struct TTuple : public std::tuple<Types...>
{
	using FStdTuple = std::tuple<Types...>;
	using FStdTuple::FStdTuple;

	template <uint32 Index>
	decltype(auto) Get() &
	{
		return std::get<Index>(static_cast<FStdTuple&>(*this));
	}
	template <uint32 Index>
	decltype(auto) Get() const&
	{
		return std::get<Index>(static_cast<const FStdTuple&>(*this));
	}
	template <uint32 Index>
	decltype(auto) Get() &&
	{
		// The cast to an rvalue lets a caller move an element out of a temporary tuple.
		return std::get<Index>(static_cast<FStdTuple&&>(*this));
	}
};

// The elements' hashes combined from the first on, so that a two-element tuple hashes as HashCombineFast(A, B).
template <typename FirstType, typename... OtherTypes>
uint32 GetTypeHash(const TTuple<FirstType, OtherTypes...>& Tuple)
{
	return std::apply([](const FirstType& First, const OtherTypes&... Others)
	{
		// The comma fold runs left to right, so element order affects the result; a one-element
		// tuple keeps its element's own hash.
		uint32 Hash = GetTypeHash(First);
		((Hash = HashCombineFast(Hash, GetTypeHash(Others))), ...);
		return Hash;
	}, static_cast<const std::tuple<FirstType, OtherTypes...>&>(Tuple));
}
