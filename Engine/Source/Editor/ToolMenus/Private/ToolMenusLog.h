/*
 * Declares the log category shared by the ToolMenus sources.
 */
#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogToolMenus, Log, All);
