// Tolerances the node's steps share, so that every step treats a vanishing time or length alike.
#pragma once

#include "CoreMinimal.h"

namespace BounzelPhysics
{
	/** The shortest step time divided by: a paused or zero-length frame never divides by zero. */
	inline constexpr float MinStepTime = 1e-4f;
	/** A length, share or force at or below this counts as none. */
	inline constexpr float NearlyZero = 1e-4f;
}
