/*
 * A map from unique keys to values, built as a thin layer over an ordered hash table of key and
 * value pairs. Each way of adding looks the key up first and appends a pair only when it is
 * absent, which is what keeps keys unique. Lookups return the value inside the stored pair, a
 * pointer that may be null, or a copy, depending on the function. Iteration, searches by value,
 * exports and comparison walk the pairs in table order, and the sort functions change that order.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Containers/Private/OrderedHashTable.h"
#include "Templates/Tuple.h"

#include <initializer_list>

// A hash map that iterates in insertion order. Keys compare with ==, so FString keys ignore case.
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultAllocator, typename KeyFuncs = void>
class TMap
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef TPair<KeyType, ValueType> ElementType;

private:
	// Tells the table which part of a stored pair is the key.
	struct FKeyOf
	{
		const KeyType& operator()(const ElementType& Pair) const { return Pair.Key; }
	};
	using FTable = UE::Core::Private::TOrderedHashTable<KeyType, ElementType, FKeyOf>;

public:
	TMap() = default;
	// When a key is listed twice, the later value wins.
	TMap(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Pair : InitList)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.Num() == 0; }
	void Empty(int32 Slack = 0) { Table.Empty(); }
	void Reset() { Table.Empty(); }
	void Reserve(int32 Number) { Table.Reserve(Number); }

	// Sets the value of a key, keeping the key's position when it is already present.
	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value)
	{
		if (ElementType* Existing = Table.Find(Key))
		{
			// Only the value is replaced and the stored key stays: after adding "Foo" and then
			// "foo" to a map with FString keys, the key still reads "Foo".
			Existing->Value = Forward<V>(Value);
			return Existing->Value;
		}
		// Key and Value are forwarded on one path or the other, never both, so a moved argument is
		// used once.
		return Table.Append(ElementType(Forward<K>(Key), Forward<V>(Value))).Value;
	}

	// Sets the value to a default one even when the key is already present. Use FindOrAdd to keep
	// an existing value.
	template <typename K>
	ValueType& Emplace(K&& Key)
	{
		return Emplace(Forward<K>(Key), ValueType());
	}

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	ValueType& Add(const KeyType& Key) { return Emplace(Key); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }

	// Adds a default value only when the key is absent; an existing value is returned untouched.
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ElementType* Existing = Table.Find(Key))
		{
			return Existing->Value;
		}
		return Table.Append(ElementType(Key, ValueType())).Value;
	}

	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Default)
	{
		if (ElementType* Existing = Table.Find(Key))
		{
			return Existing->Value;
		}
		return Table.Append(ElementType(Key, Default)).Value;
	}

	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Table.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	const ValueType* Find(const KeyType& Key) const
	{
		const ElementType* Pair = Table.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	// Returns a copy despite the name, and a default value for a missing key, so a caller cannot
	// tell a missing key from a stored default.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}

	ValueType FindRef(const KeyType& Key, ValueType Default) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : Default;
	}

	// For keys that must be present; a missing key fails the check.
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}

	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}

	// Unlike std::map, this never adds a missing key, which fails the check in FindChecked
	// instead.
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	// Walks all pairs comparing values, so it takes linear time, and returns the first match in
	// table order or null.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : *this)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	bool Contains(const KeyType& Key) const { return Table.Find(Key) != nullptr; }

	int32 Remove(const KeyType& Key) { return Table.Remove(Key) ? 1 : 0; }

	// Returns false and leaves OutRemovedValue alone when the key is missing.
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		ValueType* Value = Find(Key);
		if (!Value)
		{
			return false;
		}
		// Moved out before the removal, because Value points into the pair that is about to go.
		OutRemovedValue = MoveTemp(*Value);
		Table.Remove(Key);
		return true;
	}

	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		ValueType Result;
		// Kept outside check, since builds without checks do not evaluate its expression and the
		// removal would be lost.
		const bool bRemoved = RemoveAndCopyValue(Key, Result);
		check(bRemoved);
		return Result;
	}

	// For keys present in both maps, the value from Other replaces the one here.
	void Append(const TMap& Other)
	{
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	// Replaces what OutKeys held and returns the number of keys.
	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Reset(Num());
		for (const ElementType& Pair : *this)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : *this)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	void GenerateKeyArray(TArray<KeyType>& OutKeys) const { GetKeys(OutKeys); }

	void GenerateValueArray(TArray<ValueType>& OutValues) const
	{
		OutValues.Reset(Num());
		for (const ElementType& Pair : *this)
		{
			OutValues.Add(Pair.Value);
		}
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		for (const ElementType& Pair : *this)
		{
			Result.Add(Pair);
		}
		return Result;
	}

	// Reorders the table itself, so later iteration follows the new order. Pairs added afterwards
	// are not sorted in.
	template <typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		Table.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}

	template <typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Table.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
	}

	template <typename PredicateType>
	TMap FilterByPredicate(const PredicateType& Predicate) const
	{
		TMap Result;
		for (const ElementType& Pair : *this)
		{
			if (Predicate(Pair))
			{
				Result.Add(Pair.Key, Pair.Value);
			}
		}
		return Result;
	}

	// Equal counts plus a match in Other for each pair here are enough: keys are unique, so Other
	// has no room for an extra one. The order of the pairs does not matter.
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : *this)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

	bool operator==(const TMap& Other) const { return OrderIndependentCompareEqual(Other); }
	bool operator!=(const TMap& Other) const { return !(*this == Other); }

	// One template serves both iterators; bConst decides whether the map and its pairs are const.
	template <bool bConst>
	class TBaseIterator
	{
		using MapType = std::conditional_t<bConst, const TMap, TMap>;
		using PairType = std::conditional_t<bConst, const ElementType, ElementType>;
		using TableIterator = std::conditional_t<bConst, typename FTable::FConstIterator, typename FTable::FIterator>;

	public:
		explicit TBaseIterator(MapType& InMap) : Map(InMap), It(InMap.Table.begin()) {}
		// Asks the map for its end each time, so the test does not rely on an end saved before the
		// loop changed the map.
		explicit operator bool() const { return It != Map.Table.end(); }
		TBaseIterator& operator++()
		{
			++It;
			return *this;
		}
		PairType& operator*() const { return *It; }
		PairType* operator->() const { return &*It; }
		const KeyType& Key() const { return It->Key; }
		auto& Value() const { return It->Value; }
		void RemoveCurrent()
		{
			// Fires only if a const iterator calls this function, because members of a class
			// template are instantiated when used.
			static_assert(!bConst, "RemoveCurrent needs a mutable iterator");
			// Removes by slot, which needs no lookup of the key.
			const_cast<TMap&>(Map).Table.RemoveAt(It.GetSlot());
		}

	private:
		MapType& Map;
		TableIterator It;
	};

	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	// Range-based for gets the iterators of the table directly and so yields whole pairs;
	// CreateIterator is for loops that call RemoveCurrent.
	auto begin() { return Table.begin(); }
	auto end() { return Table.end(); }
	auto begin() const { return Table.begin(); }
	auto end() const { return Table.end(); }

private:
	FTable Table;
};
