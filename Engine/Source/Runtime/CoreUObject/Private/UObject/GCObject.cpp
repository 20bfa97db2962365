/*
 * Keeps a process-wide, mutex-guarded set of live FGCObject instances, which constructors and the
 * destructor maintain, and asks them for their references on collection.
 */
#include "UObject/GCObject.h"

#include <mutex>
#include <set>

namespace
{
	struct FGCObjectList
	{
		std::mutex Mutex;
		std::set<FGCObject*> Objects;
	};

	FGCObjectList& GetGCObjects()
	{
		static FGCObjectList List;
		return List;
	}
}

FGCObject::FGCObject()
{
	FGCObjectList& List = GetGCObjects();
	std::lock_guard Lock(List.Mutex);
	List.Objects.insert(this);
}

// Delegates to the default constructor so that the copy registers its own address.
FGCObject::FGCObject(const FGCObject& Other) : FGCObject()
{
}

FGCObject::~FGCObject()
{
	FGCObjectList& List = GetGCObjects();
	std::lock_guard Lock(List.Mutex);
	List.Objects.erase(this);
}

void FGCObject::CollectAllReferences(FReferenceCollector& Collector)
{
	FGCObjectList& List = GetGCObjects();
	std::set<FGCObject*> Objects;
	{
		std::lock_guard Lock(List.Mutex);
		// Works on a copy so that AddReferencedObjects runs without the lock; constructing an
		// FGCObject there would otherwise lock the same mutex twice.
		Objects = List.Objects;
	}
	for (FGCObject* Object : Objects)
	{
		Object->AddReferencedObjects(Collector);
	}
}
