/*
 * Wraps the ordered hash table as a set in which each element is its own key. Both Add overloads
 * funnel into AddIfMissing, and the constructors, Emplace, Append and the set operations build on
 * Add, so a duplicate never replaces the element already stored. Lookups and removals go straight
 * to the table, and TIterator adds removal of the current element while walking.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Private/OrderedHashTable.h"

#include <initializer_list>

// A hash set that iterates in insertion order. Elements compare with ==, so FString elements ignore case.
template <typename InElementType>
class TSet
{
	struct FKeyOf
	{
		const InElementType& operator()(const InElementType& Element) const { return Element; }
	};
	using FTable = UE::Core::Private::TOrderedHashTable<InElementType, InElementType, FKeyOf>;

public:
	typedef InElementType ElementType;

	TSet() = default;
	// The first of several equal elements fixes the position: {3, 1, 3} iterates as 3, 1.
	TSet(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}
	explicit TSet(const TArray<ElementType>& InArray) { Append(InArray); }

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.Num() == 0; }
	void Empty(int32 Slack = 0) { Table.Empty(); }
	void Reset() { Table.Empty(); }
	void Reserve(int32 Number) { Table.Reserve(Number); }

	// Adds the element unless an equal one is present; reports whether it was already there.
	void Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		const bool bAdded = Table.AddIfMissing(Element, Element) != nullptr;
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = !bAdded;
		}
	}
	// The lookup uses a copy, so the element type must be copyable here. Element is moved from
	// only if it is really added; on a duplicate it keeps its value.
	void Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		const ElementType Key = Element;
		const bool bAdded = Table.AddIfMissing(Key, MoveTemp(Element)) != nullptr;
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = !bAdded;
		}
	}
	template <typename... ArgsType>
	void Emplace(ArgsType&&... Args)
	{
		// The element is built before the lookup, so the construction cost is paid even for a
		// duplicate.
		Add(ElementType(Forward<ArgsType>(Args)...));
	}

	template <typename RangeType>
	void Append(const RangeType& Range)
	{
		for (const auto& Element : Range)
		{
			Add(Element);
		}
	}

	bool Contains(const ElementType& Element) const { return Table.Find(Element) != nullptr; }
	const ElementType* Find(const ElementType& Element) const { return Table.Find(Element); }
	// Changes made through the pointer must not affect the element's hash or equality, because the
	// index is not updated.
	ElementType* Find(const ElementType& Element) { return Table.Find(Element); }
	int32 Remove(const ElementType& Element) { return Table.Remove(Element) ? 1 : 0; }

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Keeps this set's order and then adds what only Other has: {A, B} with {B, C} gives A, B, C.
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}
	// Order and stored elements come from this set, which shows when equal elements differ in
	// detail, such as the letter case of an FString.
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	// True when every element of Other is also here, so an empty Other is always included.
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(Element))
			{
				return false;
			}
		}
		return true;
	}

	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		Table.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A, B); });
	}

	auto begin() { return Table.begin(); }
	auto end() { return Table.end(); }
	auto begin() const { return Table.begin(); }
	auto end() const { return Table.end(); }

	class TIterator
	{
	public:
		explicit TIterator(TSet& InSet) : Set(InSet), It(InSet.Table.begin()) {}
		explicit operator bool() const { return It != Set.Table.end(); }
		TIterator& operator++()
		{
			++It;
			return *this;
		}
		ElementType& operator*() const { return *It; }
		ElementType* operator->() const { return &*It; }
		// Leaves the iterator on a hole: advance it before dereferencing or removing again. The
		// slot numbers of the other elements do not change, so the walk continues normally.
		void RemoveCurrent() { Set.Table.RemoveAt(It.GetSlot()); }

	private:
		TSet& Set;
		typename FTable::FIterator It;
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TIterator CreateConstIterator() const { return TIterator(const_cast<TSet&>(*this)); }

	// Elements are unique within a set, so equal counts plus one-way inclusion prove equality.
	// Insertion order plays no part.
	bool operator==(const TSet& Other) const { return Num() == Other.Num() && Includes(Other); }

private:
	FTable Table;
};
