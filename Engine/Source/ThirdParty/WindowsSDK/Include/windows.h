// Stands in for the Windows SDK's <windows.h>: of it, only the basic types and calling conventions (with their Windows
// sizes: DWORD is 32 bits, WCHAR is UTF-16) and the memory and error calls that data protection needs.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef WINAPI
#define WINAPI
#endif

#ifndef TRUE
#define TRUE 1
#endif

#ifndef FALSE
#define FALSE 0
#endif

typedef uint64_t SIZE_T;
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef void* PVOID;
typedef void* LPVOID;
typedef void* HWND;
typedef void* HLOCAL;
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

#define ERROR_SUCCESS 0L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INVALID_DATA 13L
#define ERROR_NOT_ENOUGH_MEMORY 8L

/** Memory that Windows calls hand out and the caller frees with LocalFree. */
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes);
/** Returns NULL when the memory was freed. */
HLOCAL WINAPI LocalFree(HLOCAL hMem);

/** The calling thread's last error code, set by the calls that fail. */
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);
