// Test controls of the data protection stand-in; not part of the Windows interface.
#pragma once

#include "CoreMinimal.h"

namespace UE::WindowsDataProtection
{
	/** Makes CryptProtectData and/or CryptUnprotectData fail until called again, as a broken service would. */
	WINDOWSDATAPROTECTION_API void SetInjectedFailure(bool bFailProtect, bool bFailUnprotect);

	/**
	 * The current user's key file: $XDG_DATA_HOME (or ~/.local/share) + "/UnrealEngine/DataProtection.key". Read again
	 * on every call, so a test that points XDG_DATA_HOME elsewhere acts as another user.
	 */
	WINDOWSDATAPROTECTION_API FString GetUserKeyFilePath();
}
