// The Windows include forms that code calling the data protection uses compile here too.
#include "Windows/AllowWindowsPlatformTypes.h"
#include "Windows/WindowsHWrapper.h"
#include <wincrypt.h>
#include "Windows/HideWindowsPlatformTypes.h"

#include <gtest/gtest.h>

namespace
{
	TEST(WindowsHeaders, TypesHaveTheirWindowsSizes)
	{
		static_assert(sizeof(DWORD) == 4 && sizeof(BYTE) == 1 && sizeof(WCHAR) == 2 && sizeof(BOOL) == 4);
		const LPCWSTR Description = TEXT("text literals are wide strings");
		DATA_BLOB Blob{0, nullptr};
		EXPECT_NE(Description, nullptr);
		EXPECT_EQ(Blob.cbData, 0u);
		EXPECT_EQ(LocalFree(LocalAlloc(LPTR, 16)), nullptr);
	}
}
