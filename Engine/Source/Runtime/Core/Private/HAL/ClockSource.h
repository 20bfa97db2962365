#pragma once

#include "CoreTypes.h"

namespace UE::Core::Private
{
	// The calendar time of the clock in force (real or manual), in FDateTime ticks.
	int64 ReadUtcTicks();
	int64 ReadLocalTicks();
}
