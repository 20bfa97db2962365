/*
 * Maps the local heap calls onto malloc and free and keeps a last-error code per thread, which
 * LocalAlloc sets only on failure.
 */
#include "Windows/WindowsHWrapper.h"

#include <cstdlib>
#include <cstring>

namespace
{
	thread_local DWORD LastError = ERROR_SUCCESS;
}

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
	// malloc(0) may return null, which would read as a failure.
	void* Memory = std::malloc(uBytes > 0 ? uBytes : 1);
	if (Memory == nullptr)
	{
		SetLastError(ERROR_NOT_ENOUGH_MEMORY);
		return nullptr;
	}
	if (uFlags & LMEM_ZEROINIT)
	{
		std::memset(Memory, 0, uBytes);
	}
	return Memory;
}

HLOCAL WINAPI LocalFree(HLOCAL hMem)
{
	// free accepts null, and the null returned is LocalFree's success value.
	std::free(hMem);
	return nullptr;
}

DWORD WINAPI GetLastError()
{
	return LastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
	LastError = dwErrCode;
}
