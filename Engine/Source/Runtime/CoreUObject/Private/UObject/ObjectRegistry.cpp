/*
 * Keeps one process-wide table of live objects, in which a slot index plus a serial number
 * identifies an object, and two indexes find it by outer and name or by outer alone. Register,
 * Rehash and Unregister keep slots and indexes in step for the lookups. One recursive mutex guards
 * this state: the public methods lock it themselves, except Get and GetItem, while
 * RemoveFromIndexes relies on the lock its callers hold.
 */
#include "UObject/ObjectRegistry.h"

#include "UObject/Class.h"

FUObjectRegistry& FUObjectRegistry::Get()
{
	static FUObjectRegistry Registry;
	return Registry;
}

void FUObjectRegistry::Register(UObject* Object, bool bPlainAllocation)
{
	std::lock_guard Lock(Mutex);
	int32 Index;
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = static_cast<int32>(Items.size());
		Items.emplace_back();
	}
	FItem& Item = Items[Index];
	Item = FItem();
	Item.Object = Object;
	// Serials tell apart the objects that use one slot in turn: if slot 3 held serial 7 and is
	// reused with serial 8, GetObject(3, 7) gives null.
	Item.SerialNumber = NextSerialNumber++;
	Item.bPlainAllocation = bPlainAllocation;
	Object->InternalIndex = Index;
	// A later object with the same outer and name takes over this entry.
	ByName[FKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()}] = Object;
	ByOuter.emplace(Object->GetOuter(), Object);
	++NumLive;
}

void FUObjectRegistry::Unregister(UObject* Object)
{
	std::lock_guard Lock(Mutex);
	RemoveFromIndexes(Object);
	if (Object->InternalIndex >= 0)
	{
		// The reset puts the serial back to 0, which no registered object has, so old index and
		// serial pairs stop matching.
		Items[Object->InternalIndex] = FItem();
		FreeSlots.push_back(Object->InternalIndex);
		Object->InternalIndex = INDEX_NONE;
	}
	--NumLive;
}

void FUObjectRegistry::Rehash(UObject* Object, UObject* NewOuter, FName NewName)
{
	std::lock_guard Lock(Mutex);
	// Must run before the outer and name change, because the old entries are looked up by the
	// object's current identity.
	RemoveFromIndexes(Object);
	Object->OuterPrivate = NewOuter;
	Object->NamePrivate = NewName;
	ByName[FKey{NewOuter, NewName.GetComparisonIndex()}] = Object;
	ByOuter.emplace(NewOuter, Object);
}

void FUObjectRegistry::RemoveFromIndexes(UObject* Object)
{
	const FKey Key{Object->GetOuter(), Object->GetFName().GetComparisonIndex()};
	const auto Found = ByName.find(Key);
	// The entry may by now belong to a newer object with the same key, which must stay findable.
	if (Found != ByName.end() && Found->second == Object)
	{
		ByName.erase(Found);
	}
	auto Range = ByOuter.equal_range(Object->GetOuter());
	for (auto It = Range.first; It != Range.second; ++It)
	{
		if (It->second == Object)
		{
			ByOuter.erase(It);
			break;
		}
	}
}

UObject* FUObjectRegistry::Find(const UObject* Outer, FName Name) const
{
	std::lock_guard Lock(Mutex);
	const auto Found = ByName.find(FKey{Outer, Name.GetComparisonIndex()});
	return Found == ByName.end() ? nullptr : Found->second;
}

UObject* FUObjectRegistry::FindFirst(FName Name, const UClass* Class) const
{
	std::lock_guard Lock(Mutex);
	for (const FItem& Item : Items)
	{
		if (Item.Object && Item.Object->GetFName() == Name && (!Class || Item.Object->IsA(Class)))
		{
			return Item.Object;
		}
	}
	return nullptr;
}

int32 FUObjectRegistry::GetSerialNumber(int32 Index) const
{
	std::lock_guard Lock(Mutex);
	return Index >= 0 && Index < static_cast<int32>(Items.size()) ? Items[Index].SerialNumber : 0;
}

UObject* FUObjectRegistry::GetObject(int32 Index, int32 SerialNumber) const
{
	std::lock_guard Lock(Mutex);
	if (Index < 0 || Index >= static_cast<int32>(Items.size()) || Items[Index].SerialNumber != SerialNumber)
	{
		return nullptr;
	}
	return Items[Index].Object;
}

// The result points into Items, so it is invalid once Register grows the vector. No lock is taken
// here; a caller needs GetMutex() held while it uses the pointer.
FUObjectRegistry::FItem* FUObjectRegistry::GetItem(const UObject* Object)
{
	const int32 Index = static_cast<int32>(Object->GetUniqueID());
	return Index >= 0 && Index < static_cast<int32>(Items.size()) && Items[Index].Object == Object ? &Items[Index]
																								   : nullptr;
}

TArray<UObject*> FUObjectRegistry::GetAllObjects() const
{
	std::lock_guard Lock(Mutex);
	TArray<UObject*> Result;
	for (const FItem& Item : Items)
	{
		if (Item.Object)
		{
			Result.Add(Item.Object);
		}
	}
	return Result;
}

TArray<UObject*> FUObjectRegistry::GetObjectsWithOuter(const UObject* Outer) const
{
	std::lock_guard Lock(Mutex);
	TArray<UObject*> Result;
	auto Range = ByOuter.equal_range(Outer);
	for (auto It = Range.first; It != Range.second; ++It)
	{
		Result.Add(It->second);
	}
	// Creation order, so that iteration is deterministic.
	Result.Sort([this](UObject* A, UObject* B)
	{ return Items[A->GetUniqueID()].SerialNumber < Items[B->GetUniqueID()].SerialNumber; });
	return Result;
}

int32 FUObjectRegistry::GetNumLive() const
{
	std::lock_guard Lock(Mutex);
	return NumLive;
}
