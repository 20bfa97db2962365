#pragma once

#include "CoreMinimal.h"

BOUNZELPHYSICS_API DECLARE_LOG_CATEGORY_EXTERN(LogBounzelPhysics, Log, All);
