/*
 * Declares the engine's shared log categories; each needs one matching DEFINE_LOG_CATEGORY in a
 * source file.
 */
#pragma once

#include "CoreMinimal.h"

ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogAnimation, Log, All);
ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogPhysics, Log, All);
ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogWorld, Log, All);
