// The per-user data protection of Windows: data protected by one user (with one key) can be unprotected only by the
// same user. The stand-in keeps the user's key in a file that only the user can read. As in the Windows SDK, the basic
// types come from <windows.h>, which must be included first.
#pragma once

typedef struct _CRYPTOAPI_BLOB
{
	DWORD cbData;
	BYTE* pbData;
} DATA_BLOB, *PDATA_BLOB, CRYPT_INTEGER_BLOB, *PCRYPT_INTEGER_BLOB;

typedef struct _CRYPTPROTECT_PROMPTSTRUCT
{
	DWORD cbSize;
	DWORD dwPromptFlags;
	HWND hwndApp;
	LPCWSTR szPrompt;
} CRYPTPROTECT_PROMPTSTRUCT, *PCRYPTPROTECT_PROMPTSTRUCT;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4
#define CRYPTPROTECT_AUDIT 0x10
#define CRYPTPROTECT_PROMPT_ON_UNPROTECT 0x1
#define CRYPTPROTECT_PROMPT_ON_PROTECT 0x2

/**
 * Protects pDataIn for the current user. The optional entropy must be given again to unprotect; the description is
 * stored with the data. On success pDataOut->pbData is memory for LocalFree. No prompt is ever shown.
 */
BOOL WINAPI CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
	CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);

/**
 * Unprotects data protected by CryptProtectData for the current user. Fails (FALSE, GetLastError ERROR_INVALID_DATA)
 * for data protected under another key, with other entropy, or altered. On success pDataOut->pbData and, when asked
 * for, *ppszDataDescr are memory for LocalFree.
 */
BOOL WINAPI CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
	CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
