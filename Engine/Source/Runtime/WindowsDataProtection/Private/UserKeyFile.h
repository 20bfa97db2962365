#pragma once

#include "CoreMinimal.h"

#include <array>
#include <optional>

namespace UE::WindowsDataProtection::Private
{
	using FUserKey = std::array<uint8, 32>;

	/**
	 * The current user's key, created at random (mode 0600, in a folder of mode 0700) when the user has none yet.
	 * Empty when the key file cannot be read or created, or does not hold a key.
	 */
	std::optional<FUserKey> LoadOrCreateUserKey();
}
