#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <mutex>
#include <shared_mutex>

/** A mutex the owning thread may take again (recursive), as the engine's is. */
class FCriticalSection
{
public:
	FCriticalSection() = default;
	UE_NONCOPYABLE(FCriticalSection);

	void Lock() { Mutex.lock(); }
	bool TryLock() { return Mutex.try_lock(); }
	void Unlock() { Mutex.unlock(); }

private:
	std::recursive_mutex Mutex;
};

/** A reader/writer lock: many readers or one writer. Not recursive, and a read lock never turns into a write lock. */
class FRWLock
{
public:
	FRWLock() = default;
	UE_NONCOPYABLE(FRWLock);

	void ReadLock() { Mutex.lock_shared(); }
	bool TryReadLock() { return Mutex.try_lock_shared(); }
	void ReadUnlock() { Mutex.unlock_shared(); }
	void WriteLock() { Mutex.lock(); }
	bool TryWriteLock() { return Mutex.try_lock(); }
	void WriteUnlock() { Mutex.unlock(); }

private:
	std::shared_mutex Mutex;
};
