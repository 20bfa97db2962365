#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/** The session token, as MaySendSecretTo names it. */
	inline constexpr const TCHAR* SessionTokenSecret = TEXT("The session token is");
	/** The administrative page's session cookie, as MaySendSecretTo names it. */
	inline constexpr const TCHAR* SessionCookieSecret = TEXT("The session cookie is");

	/**
	 * The content server's base address: [Vandel] ServerBaseUrl of the engine ini, read on first use and kept for the
	 * life of the module. Empty when the deployment sets none.
	 */
	const FString& GetServerBaseUrl();

	/** Whether Url names the configured server (one trailing "/" aside); never true when none is configured. */
	bool IsConfiguredServer(const FString& Url);

	/** Whether Url is an address on the configured server: the server itself or a path below it. */
	bool IsOnConfiguredServer(const FString& Url);

	/**
	 * Whether a secret may go to Url (an address on the configured server). Otherwise logs a warning that Secret
	 * ("The session token is", ...) is withheld, so that the caller sends nothing.
	 */
	bool MaySendSecretTo(const FString& Url, const TCHAR* Secret);
}
