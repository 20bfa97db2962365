/*
 * Keeps elements in a vector of optional slots and finds them through a multimap from key hash to
 * slot number. A lookup narrows by hash and then compares keys, an insertion appends a slot and
 * records its number, and a removal drops the index entry and blanks the slot. Slots, Index and
 * LiveCount must always change together. Append may compact the slots first, so slot numbers,
 * iterators and element pointers must not be kept across an insertion.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace UE::Core::Private
{
	// Storage behind TMap and TSet: elements in insertion order with holes where elements were removed, and a hash
	// index from GetTypeHash(Key) to slots. Keys compare with ==, which is what gives FString keys their
	// case-insensitive behaviour. Removing keeps every other slot in place, so removal while iterating is safe.
	template <typename KeyType, typename StoredType, typename KeyOfType>
	class TOrderedHashTable
	{
	public:
		int32 Num() const { return LiveCount; }

		void Empty()
		{
			Slots.clear();
			Index.clear();
			LiveCount = 0;
		}

		void Reserve(int32 Number)
		{
			Slots.reserve(Number);
			Index.reserve(Number);
		}

		template <typename ComparableKey>
		StoredType* Find(const ComparableKey& Key)
		{
			const int32 Slot = FindSlot(Key);
			return Slot == INDEX_NONE ? nullptr : &*Slots[Slot];
		}

		template <typename ComparableKey>
		const StoredType* Find(const ComparableKey& Key) const
		{
			// The non-const overload changes nothing in the table, so the const one can borrow it.
			return const_cast<TOrderedHashTable*>(this)->Find(Key);
		}

		// Appends Stored unless an element with an equal key exists; returns the new element or null.
		template <typename StoredArg>
		StoredType* AddIfMissing(const KeyType& Key, StoredArg&& Stored)
		{
			if (FindSlot(Key) != INDEX_NONE)
			{
				return nullptr;
			}
			return &Append(Forward<StoredArg>(Stored));
		}

		// Makes no duplicate check; callers that need unique keys go through AddIfMissing.
		template <typename StoredArg>
		StoredType& Append(StoredArg&& Stored)
		{
			// Compaction renumbers the slots, so it has to run before the new slot number is
			// taken.
			CompactIfSparse();
			Slots.emplace_back(std::in_place, Forward<StoredArg>(Stored));
			const int32 Slot = static_cast<int32>(Slots.size()) - 1;
			Index.emplace(GetTypeHash(KeyOf(*Slots[Slot])), Slot);
			++LiveCount;
			return *Slots[Slot];
		}

		template <typename ComparableKey>
		bool Remove(const ComparableKey& Key)
		{
			const int32 Slot = FindSlot(Key);
			if (Slot == INDEX_NONE)
			{
				return false;
			}
			RemoveAt(Slot);
			return true;
		}

		// Slot must hold an element, because its key is read to find the index entry.
		void RemoveAt(int32 Slot)
		{
			auto Range = Index.equal_range(GetTypeHash(KeyOf(*Slots[Slot])));
			for (auto It = Range.first; It != Range.second; ++It)
			{
				// Several elements can share a hash, so the entry is picked by slot number;
				// erasing another one would make a live element impossible to find.
				if (It->second == Slot)
				{
					Index.erase(It);
					break;
				}
			}
			// Comes after the index search, since the key used there lives in this slot.
			Slots[Slot].reset();
			--LiveCount;
		}

		template <typename PredicateType>
		void Sort(const PredicateType& Predicate)
		{
			std::vector<StoredType> Live;
			Live.reserve(LiveCount);
			for (std::optional<StoredType>& Slot : Slots)
			{
				if (Slot)
				{
					Live.push_back(MoveTemp(*Slot));
				}
			}
			// Elements the predicate treats as equal keep their relative order. Appending them
			// again afterwards rebuilds the index and leaves no holes.
			std::stable_sort(Live.begin(), Live.end(), Predicate);
			Empty();
			for (StoredType& Stored : Live)
			{
				Append(MoveTemp(Stored));
			}
		}

		template <typename SlotVector, typename ElementType>
		class TIteratorBase
		{
		public:
			TIteratorBase(SlotVector* InSlots, int32 InSlot) : SlotsPtr(InSlots), Slot(InSlot) { SkipHoles(); }
			ElementType& operator*() const { return *(*SlotsPtr)[Slot]; }
			ElementType* operator->() const { return &*(*SlotsPtr)[Slot]; }
			TIteratorBase& operator++()
			{
				++Slot;
				SkipHoles();
				return *this;
			}
			// Compares slot numbers only, so both iterators must belong to the same table.
			bool operator==(const TIteratorBase& Other) const { return Slot == Other.Slot; }
			bool operator!=(const TIteratorBase& Other) const { return Slot != Other.Slot; }
			int32 GetSlot() const { return Slot; }

		private:
			// Stops at an occupied slot or at the end of the vector, so begin() equals end() when
			// only holes are left.
			void SkipHoles()
			{
				while (Slot < static_cast<int32>(SlotsPtr->size()) && !(*SlotsPtr)[Slot])
				{
					++Slot;
				}
			}
			SlotVector* SlotsPtr;
			int32 Slot;
		};

		using FIterator = TIteratorBase<std::vector<std::optional<StoredType>>, StoredType>;
		using FConstIterator = TIteratorBase<const std::vector<std::optional<StoredType>>, const StoredType>;

		FIterator begin() { return FIterator(&Slots, 0); }
		FIterator end() { return FIterator(&Slots, static_cast<int32>(Slots.size())); }
		FConstIterator begin() const { return FConstIterator(&Slots, 0); }
		FConstIterator end() const { return FConstIterator(&Slots, static_cast<int32>(Slots.size())); }

	private:
		template <typename ComparableKey>
		int32 FindSlot(const ComparableKey& Key) const
		{
			auto Range = Index.equal_range(GetTypeHash(Key));
			for (auto It = Range.first; It != Range.second; ++It)
			{
				// Equal hashes do not prove equal keys. The reverse must hold, though: keys that
				// compare equal need equal hashes, or they are never compared here.
				if (KeyOf(*Slots[It->second]) == Key)
				{
					return It->second;
				}
			}
			return INDEX_NONE;
		}

		void CompactIfSparse()
		{
			const int32 Holes = static_cast<int32>(Slots.size()) - LiveCount;
			// Compacts only with at least 32 holes and at least as many holes as live elements: 32
			// holes with 32 live compacts, 32 holes with 33 live does not. This keeps the cost of
			// moving everything rare.
			if (Holes < 32 || Holes < LiveCount)
			{
				return;
			}
			std::vector<std::optional<StoredType>> Old = MoveTemp(Slots);
			// Index and LiveCount still describe the old slots and must be cleared before
			// refilling. The nested Append calls then see no holes and return early from this
			// method.
			Empty();
			for (std::optional<StoredType>& Slot : Old)
			{
				if (Slot)
				{
					Append(MoveTemp(*Slot));
				}
			}
		}

		static const KeyType& KeyOf(const StoredType& Stored) { return KeyOfType()(Stored); }

		std::vector<std::optional<StoredType>> Slots;
		std::unordered_multimap<uint32, int32> Index;
		int32 LiveCount = 0;
	};
}
