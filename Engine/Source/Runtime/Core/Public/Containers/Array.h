/*
 * A growable array that keeps its elements side by side in one heap block, with the allocator
 * tags, hash function and type trait that go with it. Slots below ArrayNum hold live objects,
 * while slots from there up to ArrayMax are raw memory. New elements are therefore built with
 * placement new, and old ones are destroyed by hand through DestroyRange. Adding goes through Grow
 * or Reserve, which call Reallocate to move everything to a larger block, so pointers to elements
 * last only until the next growth. Removing closes the gap and lowers ArrayNum but keeps the
 * block.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

// Allocator tags are accepted for source compatibility; every array owns one heap block.
template <int32 NumInlineElements>
class TInlineAllocator
{
};
class FDefaultAllocator
{
};
// Selects a distinct array type only; counts and indexes stay int32 whatever the tag.
class FDefaultAllocator64
{
};
template <int32 NumInlineElements>
using TFixedAllocator = TInlineAllocator<NumInlineElements>;

enum class EAllowShrinking : uint8
{
	No,
	Yes,
};

// The allocator is part of the type but not of the layout, so arrays that differ only in their tag
// can be copied or appended to each other element by element.
template <typename InElementType, typename InAllocator = FDefaultAllocator>
class TArray
{
public:
	typedef InElementType ElementType;
	typedef int32 SizeType;

	TArray() = default;

	TArray(std::initializer_list<ElementType> InitList)
	{
		// One exact allocation up front, so the Add calls below never have to move elements.
		Reserve(static_cast<int32>(InitList.size()));
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	TArray(const ElementType* Ptr, int32 Count) { Append(Ptr, Count); }

	// Needed beside the template below, because a constructor template is never used as the copy
	// constructor.
	TArray(const TArray& Other) { Append(Other.GetData(), Other.Num()); }

	template <typename OtherAllocator>
	TArray(const TArray<ElementType, OtherAllocator>& Other)
	{
		Append(Other.GetData(), Other.Num());
	}

	// Takes over the block without touching the elements. Other must be cleared, or both
	// destructors would free the same memory; it is left empty and can be used again.
	TArray(TArray&& Other) noexcept : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	~TArray()
	{
		// operator delete frees memory without running destructors, so the live elements have to
		// be destroyed first.
		DestroyRange(0, ArrayNum);
		::operator delete(static_cast<void*>(Data));
	}

	TArray& operator=(const TArray& Other)
	{
		// Reset would destroy the very elements that are about to be copied if an array were
		// assigned to itself.
		if (this != &Other)
		{
			// Keeps the current block when it is large enough, then Append copy-constructs into
			// the emptied slots.
			Reset(Other.Num());
			Append(Other.GetData(), Other.Num());
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			// The old contents go before the pointers are overwritten, as nothing else refers to
			// that block.
			DestroyRange(0, ArrayNum);
			::operator delete(static_cast<void*>(Data));
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		Reset(static_cast<int32>(InitList.size()));
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
		return *this;
	}

	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	FORCEINLINE SIZE_T GetTypeSize() const { return sizeof(ElementType); }
	// Measures the capacity, including unused slack, and not just the elements in use.
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(ElementType); }
	int32 GetSlack() const { return ArrayMax - ArrayNum; }

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}

	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	// Counts back from the end: with 5 elements, Last() is index 4 and Last(1) is index 3. On an
	// empty array the index becomes -1, which RangeCheck reports.
	ElementType& Last(int32 IndexFromTheEnd = 0) { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	const ElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	ElementType Pop(EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		// Index 0 is valid only when there is at least one element, so this is the check for an
		// empty array.
		RangeCheck(0);
		// The value is moved out first because RemoveAt destroys its slot.
		ElementType Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1);
		return Result;
	}

	ElementType Pop(bool bAllowShrinking) { return Pop(bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No); }

	void Push(const ElementType& Item) { Add(Item); }
	void Push(ElementType&& Item) { Add(MoveTemp(Item)); }

	// Allocates exactly Number slots, with none of the slack that Grow adds, and never reduces the
	// capacity. Calling it with slowly rising numbers would reallocate each time.
	void Reserve(int32 Number)
	{
		if (Number > ArrayMax)
		{
			Reallocate(Number);
		}
	}

	// Fits the block to the elements; an empty array ends up with no block at all.
	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			Reallocate(ArrayNum);
		}
	}

	// Destroys the elements and makes the capacity exactly Slack, so the default of 0 frees the
	// block. Use Reset to keep the memory for refilling.
	void Empty(int32 Slack = 0)
	{
		DestroyRange(0, ArrayNum);
		// Must be 0 before Reallocate runs, since Reallocate moves the first ArrayNum slots and
		// these no longer hold objects.
		ArrayNum = 0;
		if (ArrayMax != Slack)
		{
			Reallocate(Slack);
		}
	}

	// Destroys the elements but keeps the block, growing it only if NewSize exceeds the present
	// capacity.
	void Reset(int32 NewSize = 0)
	{
		DestroyRange(0, ArrayNum);
		ArrayNum = 0;
		Reserve(NewSize);
	}

	// Builds an element at the end from constructor arguments and returns its index. The Add and
	// Push functions all end up here.
	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		const int32 Index = ArrayNum;
		if (ArrayNum == ArrayMax)
		{
			// Construct first: an argument may refer to an element of this array.
			ElementType Temp(Forward<ArgsType>(Args)...);
			Grow(ArrayNum + 1);
			new (Data + Index) ElementType(MoveTemp(Temp));
		}
		else
		{
			// With a free slot nothing moves, so arguments that refer to elements of this array
			// stay valid without a temporary.
			new (Data + Index) ElementType(Forward<ArgsType>(Args)...);
		}
		++ArrayNum;
		return Index;
	}

	template <typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		const int32 Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}

	int32 Add(const ElementType& Item) { return Emplace(Item); }
	int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(MoveTemp(Item)); }

	// Scans the whole array with == before adding, so filling a large array this way takes
	// quadratic time.
	int32 AddUnique(const ElementType& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}

	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = ArrayNum;
		Grow(ArrayNum + Count);
		for (int32 i = 0; i < Count; ++i)
		{
			// The empty parentheses value-initialize, so a plain int32 element starts at 0 and is
			// not left indeterminate.
			new (Data + Index + i) ElementType();
		}
		ArrayNum += Count;
		return Index;
	}

	ElementType& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted();
		return Data[Index];
	}

	// Fills the new slots with zero bytes and runs no constructor, so all-zero memory has to be a
	// valid value of the element type.
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = ArrayNum;
		Grow(ArrayNum + Count);
		std::memset(static_cast<void*>(Data + Index), 0, sizeof(ElementType) * Count);
		ArrayNum += Count;
		return Index;
	}

	ElementType& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed();
		return Data[Index];
	}

	// Counts the new slots as elements without writing to them. The caller must fill them before
	// reading, from the returned index onwards.
	int32 AddUninitialized(int32 Count = 1)
	{
		static_assert(std::is_trivially_copyable_v<ElementType>, "AddUninitialized needs a trivial element type");
		const int32 Index = ArrayNum;
		Grow(ArrayNum + Count);
		ArrayNum += Count;
		return Index;
	}

	void Init(const ElementType& Element, int32 Number)
	{
		Reset(Number);
		for (int32 i = 0; i < Number; ++i)
		{
			Add(Element);
		}
	}

	// Grows with value-initialized elements or drops elements from the end. Shrinking leaves the
	// capacity as it was, and an equal size changes nothing.
	void SetNum(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum);
		}
	}

	void SetNum(int32 NewNum, bool bAllowShrinking)
	{
		SetNum(NewNum, bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No);
	}

	// Only the slots that are added get zeroed; elements already present keep their values.
	void SetNumZeroed(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum);
		}
	}

	// Growing leaves the added slots unwritten, and the static_assert in AddUninitialized limits
	// the element type to trivially copyable ones.
	void SetNumUninitialized(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		if (NewNum > ArrayNum)
		{
			AddUninitialized(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum);
		}
	}

	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking) { SetNumUninitialized(NewNum); }

	template <typename OtherAllocator>
	void Append(const TArray<ElementType, OtherAllocator>& Source)
	{
		Append(Source.GetData(), Source.Num());
	}

	// Moves the elements over one by one and then frees the block of Source, which is left empty.
	void Append(TArray&& Source)
	{
		// Makes room for all of them at once, so each Emplace below takes its in-place path.
		Grow(ArrayNum + Source.Num());
		for (ElementType& Element : Source)
		{
			Emplace(MoveTemp(Element));
		}
		Source.Empty();
	}

	// Copies Count elements from raw memory. A null Ptr is fine when Count is 0, as the loop then
	// never reads it.
	void Append(const ElementType* Ptr, int32 Count)
	{
		check(Count >= 0);
		Grow(ArrayNum + Count);
		for (int32 i = 0; i < Count; ++i)
		{
			new (Data + ArrayNum) ElementType(Ptr[i]);
			// Raised after each construction, so ArrayNum counts only slots that hold a finished
			// object.
			++ArrayNum;
		}
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Grow(ArrayNum + static_cast<int32>(InitList.size()));
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}

	int32 Insert(const ElementType& Item, int32 Index)
	{
		// Item may refer to an element of this array, so it is copied before the other overload
		// grows or shifts anything.
		ElementType Copy(Item);
		return Insert(MoveTemp(Copy), Index);
	}

	// Opens a gap at Index by shifting the tail up one slot. Index may equal ArrayNum, which
	// appends.
	int32 Insert(ElementType&& Item, int32 Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		Grow(ArrayNum + 1);
		if (Index == ArrayNum)
		{
			new (Data + ArrayNum) ElementType(MoveTemp(Item));
		}
		else
		{
			// The slot past the end is raw memory and has to be constructed; the slots below it
			// hold objects and are assigned. Inserting X at 1 in A B C constructs C in slot 3,
			// assigns B to slot 2 and then X to slot 1, giving A X B C.
			new (Data + ArrayNum) ElementType(MoveTemp(Data[ArrayNum - 1]));
			for (int32 i = ArrayNum - 1; i > Index; --i)
			{
				Data[i] = MoveTemp(Data[i - 1]);
			}
			Data[Index] = MoveTemp(Item);
		}
		++ArrayNum;
		return Index;
	}

	// Builds the result in a second array: the elements before Index, then Items, then the rest.
	// This moves each old element once, where repeated single inserts would shift the tail every
	// time.
	int32 Insert(const TArray& Items, int32 Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		TArray Result;
		Result.Reserve(ArrayNum + Items.Num());
		for (int32 i = 0; i < Index; ++i)
		{
			Result.Add(MoveTemp(Data[i]));
		}
		Result.Append(Items);
		for (int32 i = Index; i < ArrayNum; ++i)
		{
			Result.Add(MoveTemp(Data[i]));
		}
		*this = MoveTemp(Result);
		return Index;
	}

	ElementType& InsertDefaulted_GetRef(int32 Index)
	{
		Insert(ElementType(), Index);
		return Data[Index];
	}

	// Closes the gap by moving later elements down, so their order is kept. Removing 2 at index 1
	// from A B C D E moves D and E to slots 1 and 2, then destroys slots 3 and 4. The capacity
	// stays; Shrink or Empty gives memory back.
	void RemoveAt(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		if (Count == 0)
		{
			return;
		}
		check(Index >= 0 && Count > 0 && Index + Count <= ArrayNum);
		for (int32 i = Index; i + Count < ArrayNum; ++i)
		{
			Data[i] = MoveTemp(Data[i + Count]);
		}
		DestroyRange(ArrayNum - Count, Count);
		ArrayNum -= Count;
	}

	void RemoveAt(int32 Index, int32 Count, bool bAllowShrinking) { RemoveAt(Index, Count); }

	// Costs at most Count moves however long the tail is, but changes the order.
	void RemoveAtSwap(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
		// Fill the hole from the end; what remains at the end afterwards is the removed or moved-from range.
		const int32 NumToMove = std::min(Count, ArrayNum - (Index + Count));
		// Removing 2 at index 2 from A B C D E leaves just one element behind the hole, so
		// NumToMove is 1: E goes to slot 2 and slots 3 and 4 are destroyed, leaving A B E.
		for (int32 i = 0; i < NumToMove; ++i)
		{
			Data[Index + i] = MoveTemp(Data[ArrayNum - NumToMove + i]);
		}
		DestroyRange(ArrayNum - Count, Count);
		ArrayNum -= Count;
	}

	// Removes every match in one pass and returns how many there were. Kept elements slide down to
	// WriteIndex, so they stay in order and each moves at most once.
	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < ArrayNum; ++ReadIndex)
		{
			if (Predicate(Data[ReadIndex]))
			{
				continue;
			}
			// Until the first match both indexes are equal, and the test avoids moving an element
			// onto itself.
			if (WriteIndex != ReadIndex)
			{
				Data[WriteIndex] = MoveTemp(Data[ReadIndex]);
			}
			++WriteIndex;
		}
		const int32 Removed = ArrayNum - WriteIndex;
		DestroyRange(WriteIndex, Removed);
		ArrayNum = WriteIndex;
		return Removed;
	}

	// Goes through RemoveAll, so the kept elements stay in order here too.
	template <typename PredicateType>
	int32 RemoveAllSwap(const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		return RemoveAll(Predicate);
	}

	template <typename ComparisonType>
	int32 Remove(const ComparisonType& Item)
	{
		return RemoveAll([&Item](const ElementType& Element) { return Element == Item; });
	}

	template <typename ComparisonType>
	int32 RemoveSwap(const ComparisonType& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		return Remove(Item);
	}

	// Removes the first match only and returns 1, or 0 when there is none.
	template <typename ComparisonType>
	int32 RemoveSingle(const ComparisonType& Item)
	{
		const int32 Index = IndexOfByKey(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}

	template <typename ComparisonType>
	int32 RemoveSingleSwap(const ComparisonType& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		return RemoveSingle(Item);
	}

	// Linear search from the front. Key can be of another type, as long as an element can be
	// compared to it with ==.
	template <typename ComparisonType>
	int32 IndexOfByKey(const ComparisonType& Key) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (Data[i] == Key)
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	int32 IndexOfByPredicate(const PredicateType& Predicate) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (Predicate(Data[i]))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	int32 Find(const ElementType& Item) const { return IndexOfByKey(Item); }

	bool Find(const ElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	// Searches from the back, so of several equal elements the one with the highest index is
	// returned.
	int32 FindLast(const ElementType& Item) const
	{
		for (int32 i = ArrayNum - 1; i >= 0; --i)
		{
			if (Data[i] == Item)
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	template <typename PredicateType>
	int32 FindLastByPredicate(const PredicateType& Predicate) const
	{
		for (int32 i = ArrayNum - 1; i >= 0; --i)
		{
			if (Predicate(Data[i]))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	// The returned pointer goes straight into the block, so adding or removing elements can make
	// it stale.
	template <typename ComparisonType>
	ElementType* FindByKey(const ComparisonType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename ComparisonType>
	const ElementType* FindByKey(const ComparisonType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename PredicateType>
	ElementType* FindByPredicate(const PredicateType& Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename PredicateType>
	const ElementType* FindByPredicate(const PredicateType& Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename PredicateType>
	TArray FilterByPredicate(const PredicateType& Predicate) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
		{
			if (Predicate(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	template <typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		return IndexOfByKey(Item) != INDEX_NONE;
	}

	template <typename PredicateType>
	bool ContainsByPredicate(const PredicateType& Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	void Swap(int32 A, int32 B)
	{
		RangeCheck(A);
		RangeCheck(B);
		if (A != B)
		{
			std::swap(Data[A], Data[B]);
		}
	}

	void SwapMemory(int32 A, int32 B) { Swap(A, B); }

	// Equal elements may end up in any order; use StableSort where their order matters.
	void Sort()
	{
		std::sort(Data, Data + ArrayNum, [](const ElementType& A, const ElementType& B) { return A < B; });
	}

	// Predicate must be a strict ordering that returns false for equal elements, as std::sort
	// requires; a <= comparison breaks it.
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		std::sort(Data, Data + ArrayNum,
			[&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A, B); });
	}

	void StableSort()
	{
		std::stable_sort(Data, Data + ArrayNum, [](const ElementType& A, const ElementType& B) { return A < B; });
	}

	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(Data, Data + ArrayNum,
			[&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A, B); });
	}

	// Orders by a derived key. Projection runs twice for each comparison, so it should be cheap
	// and give the same result every time.
	template <typename ProjectionType>
	void SortBy(const ProjectionType& Projection)
	{
		Sort([&Projection](const ElementType& A, const ElementType& B) { return Projection(A) < Projection(B); });
	}

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (!(Data[i] == Other.Data[i]))
			{
				return false;
			}
		}
		return true;
	}

	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	// Plain pointers for range-based for. A loop body must not add or remove elements, since the
	// loop keeps the begin and end it started with.
	FORCEINLINE ElementType* begin() { return Data; }
	FORCEINLINE ElementType* end() { return Data + ArrayNum; }
	FORCEINLINE const ElementType* begin() const { return Data; }
	FORCEINLINE const ElementType* end() const { return Data + ArrayNum; }

	// Holds the array and an index, not a pointer, so it stays usable when the array reallocates
	// during the loop.
	class TIterator
	{
	public:
		TIterator(TArray& InArray, int32 InIndex = 0) : Array(InArray), Index(InIndex) {}
		TIterator& operator++()
		{
			++Index;
			return *this;
		}
		explicit operator bool() const { return Array.IsValidIndex(Index); }
		ElementType& operator*() const { return Array[Index]; }
		ElementType* operator->() const { return &Array[Index]; }
		int32 GetIndex() const { return Index; }
		void RemoveCurrent()
		{
			Array.RemoveAt(Index);
			// The next element has just moved into this index. Stepping back lets the ++ of the
			// loop land on it: removing at 0 gives -1, then 0 again.
			--Index;
		}

	private:
		TArray& Array;
		int32 Index;
	};

	TIterator CreateIterator() { return TIterator(*this); }

private:
	// One unsigned comparison: a negative index wraps above any count.
	FORCEINLINE void RangeCheck(int32 Index) const
	{
		if (static_cast<uint32>(Index) >= static_cast<uint32>(ArrayNum))
		{
			FDebug::IndexOutOfBounds("Array", Index, ArrayNum);
		}
	}

	// Makes room for at least Needed elements, with slack so that repeated adds rarely reallocate.
	// Adding one at a time takes the capacity from 0 to 4, 10 and then 19; a larger Needed is used
	// as it is.
	void Grow(int32 Needed)
	{
		if (Needed > ArrayMax)
		{
			Reallocate(std::max(Needed, ArrayMax + ArrayMax / 2 + 4));
		}
	}

	// Moves the live elements to a new block of NewMax slots. NewMax must not be below ArrayNum,
	// because all ArrayNum elements are moved.
	void Reallocate(int32 NewMax)
	{
		ElementType* NewData =
			NewMax > 0 ? static_cast<ElementType*>(::operator new(sizeof(ElementType) * NewMax)) : nullptr;
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			new (NewData + i) ElementType(MoveTemp(Data[i]));
			// A moved-from object is still an object, so its destructor has to run before the old
			// block is freed.
			Data[i].~ElementType();
		}
		::operator delete(static_cast<void*>(Data));
		Data = NewData;
		ArrayMax = NewMax;
	}

	// Runs destructors only. The caller has to lower ArrayNum or replace the block afterwards, or
	// the same slots would be destroyed twice.
	void DestroyRange(int32 Index, int32 Count)
	{
		for (int32 i = 0; i < Count; ++i)
		{
			Data[Index + i].~ElementType();
		}
	}

	ElementType* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};

// Folds the element hashes together from first to last; an empty array hashes to 0.
template <typename T, typename Allocator>
uint32 GetTypeHash(const TArray<T, Allocator>& Array)
{
	uint32 Hash = 0;
	for (const T& Element : Array)
	{
		Hash = HashCombine(Hash, GetTypeHash(Element));
	}
	return Hash;
}

// True for an array with any allocator tag. A const or reference type does not match the
// specialization, so strip those first.
template <typename T>
constexpr bool TIsTArray_V = false;
template <typename T, typename A>
constexpr bool TIsTArray_V<TArray<T, A>> = true;

template <typename T>
using TArray64 = TArray<T, FDefaultAllocator64>;

template <typename T, int32 N>
using TInlineArray = TArray<T, TInlineAllocator<N>>;
