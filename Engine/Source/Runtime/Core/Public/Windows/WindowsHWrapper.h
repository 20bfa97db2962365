// The engine's wrapper around the Windows SDK's <windows.h>.
#pragma once

#include "HAL/Platform.h"

#include <windows.h>
