/*
 * Declares the log categories LogSlate and LogSlateStyle, exported for use by other modules.
 */
#pragma once

#include "CoreMinimal.h"

SLATECORE_API DECLARE_LOG_CATEGORY_EXTERN(LogSlate, Log, All);
SLATECORE_API DECLARE_LOG_CATEGORY_EXTERN(LogSlateStyle, Log, All);
