#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * The content server's base address: [Vandel] ServerBaseUrl of the engine ini, read on first use and kept for the
	 * life of the module. Empty when the deployment sets none.
	 */
	const FString& GetServerBaseUrl();

	/** Whether Url names the configured server (one trailing "/" aside); never true when none is configured. */
	bool IsConfiguredServer(const FString& Url);
}
