#pragma once

#include "CoreTypes.h"
#include "HAL/CriticalSection.h"
#include "Templates/UnrealTemplate.h"

/** Holds a critical section for the rest of the scope, or until Unlock. */
class FScopeLock
{
public:
	explicit FScopeLock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject)
	{
		check(SynchObject != nullptr);
		SynchObject->Lock();
	}
	~FScopeLock() { Unlock(); }
	UE_NONCOPYABLE(FScopeLock);

	void Unlock()
	{
		if (SynchObject != nullptr)
		{
			SynchObject->Unlock();
			SynchObject = nullptr;
		}
	}

private:
	FCriticalSection* SynchObject;
};

/** Releases a held critical section for the rest of the scope and takes it again at the end. */
class FScopeUnlock
{
public:
	explicit FScopeUnlock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject)
	{
		if (SynchObject != nullptr)
		{
			SynchObject->Unlock();
		}
	}
	~FScopeUnlock()
	{
		if (SynchObject != nullptr)
		{
			SynchObject->Lock();
		}
	}
	UE_NONCOPYABLE(FScopeUnlock);

private:
	FCriticalSection* SynchObject;
};
