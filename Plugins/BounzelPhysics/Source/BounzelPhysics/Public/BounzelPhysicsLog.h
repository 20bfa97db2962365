/*
 * Declares two exported log categories with different default verbosity.
 */
#pragma once

#include "CoreMinimal.h"

BOUNZELPHYSICS_API DECLARE_LOG_CATEGORY_EXTERN(LogBounzelPhysics, Log, All);
/* Verbose messages show by default; the category above stops at Log. */
BOUNZELPHYSICS_API DECLARE_LOG_CATEGORY_EXTERN(LogBounzelPhysicsLibrary, Verbose, All);
