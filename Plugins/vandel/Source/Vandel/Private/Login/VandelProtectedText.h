#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

namespace Vandel
{
	/**
	 * Sets the member Name to the protected form of Text: its UTF-8 bytes protected for the current user with the
	 * system's per-user data protection (no prompt, no extra entropy), as standard Base64. When the system refuses,
	 * the member is not set and false is returned.
	 */
	bool SetProtectedField(FJsonObject& Object, const FString& Name, const FString& Text);

	/**
	 * The text of the protected member Name; empty when it is not Base64 or cannot be unprotected (for instance data
	 * of another user). Without that member, the text of the plain member PlainName that older files hold, or empty.
	 */
	FString GetProtectedField(const FJsonObject& Object, const FString& Name, const FString& PlainName);
}
