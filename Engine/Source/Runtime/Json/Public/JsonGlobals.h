/*
 * Declares the log category that the module's code reports errors to.
 */
#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

JSON_API DECLARE_LOG_CATEGORY_EXTERN(LogJson, Log, All);
