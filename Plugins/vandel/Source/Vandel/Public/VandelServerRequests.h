// How a request to the content server is made, for every module that sends one.
#pragma once

#include "CoreMinimal.h"

class IHttpRequest;

namespace Vandel
{
	/**
	 * A request with its verb and address, bounded by activity rather than by a total time, so that a large upload or
	 * download still moving data is never cut off while a silent server still ends it.
	 */
	VANDEL_API TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeRequest(const FString& Verb, const FString& Url);

	/**
	 * "Cookie" and "X-Requested-With: XMLHttpRequest", as every "/admin/developer/" request sends them; the cookie only
	 * to an address on the configured server, and not at all when it is empty.
	 */
	VANDEL_API void AddAdminHeaders(const TSharedRef<IHttpRequest, ESPMode::ThreadSafe>& Request,
		const FString& CookieHeader);
}
