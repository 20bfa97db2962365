// Stands in for the engine's wrapper around <windows.h>: of the Windows SDK, only the basic types and the data
// protection calls exist here.
#pragma once

#include "Windows/WindowsTypes.h"
#include "dpapi.h"
