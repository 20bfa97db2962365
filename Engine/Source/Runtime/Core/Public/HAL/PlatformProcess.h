/*
 * Makes the generic platform's process helpers available as FPlatformProcess.
 */
#pragma once

#include "GenericPlatform/GenericPlatformProcess.h"

typedef FGenericPlatformProcess FPlatformProcess;
