// How finely a chain may be subdivided, for the node and for the setters that change it at run time alike.
#pragma once

#include "CoreMinimal.h"

namespace BounzelPhysics
{
	inline constexpr int32 MaxSubdivisionCount = 10;

	/** A subdivision count above the maximum becomes the maximum and one below 1 becomes 0. */
	inline int32 ClampSubdivisionCount(int32 Count)
	{
		const int32 Capped = FMath::Min(Count, MaxSubdivisionCount);
		return Capped < 1 ? 0 : Capped;
	}
}
