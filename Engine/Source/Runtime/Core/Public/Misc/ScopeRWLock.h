#pragma once

#include "CoreTypes.h"
#include "HAL/CriticalSection.h"
#include "Templates/UnrealTemplate.h"

enum FRWScopeLockType
{
	SLT_ReadOnly = 0,
	SLT_Write,
};

/** Holds a read or a write lock, chosen when the scope starts, for the rest of the scope. */
class FRWScopeLock
{
public:
	FRWScopeLock(FRWLock& InLock, FRWScopeLockType InLockType) : Lock(InLock), LockType(InLockType)
	{
		if (LockType == SLT_ReadOnly)
		{
			Lock.ReadLock();
		}
		else
		{
			Lock.WriteLock();
		}
	}
	~FRWScopeLock()
	{
		if (LockType == SLT_ReadOnly)
		{
			Lock.ReadUnlock();
		}
		else
		{
			Lock.WriteUnlock();
		}
	}
	UE_NONCOPYABLE(FRWScopeLock);

private:
	FRWLock& Lock;
	FRWScopeLockType LockType;
};

class FReadScopeLock : private FRWScopeLock
{
public:
	explicit FReadScopeLock(FRWLock& InLock) : FRWScopeLock(InLock, SLT_ReadOnly) {}
};

class FWriteScopeLock : private FRWScopeLock
{
public:
	explicit FWriteScopeLock(FRWLock& InLock) : FRWScopeLock(InLock, SLT_Write) {}
};
