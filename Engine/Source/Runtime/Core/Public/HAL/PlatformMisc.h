/*
 * Makes the generic platform's miscellaneous helpers available as FPlatformMisc.
 */
#pragma once

#include "GenericPlatform/GenericPlatformMisc.h"

typedef FGenericPlatformMisc FPlatformMisc;
