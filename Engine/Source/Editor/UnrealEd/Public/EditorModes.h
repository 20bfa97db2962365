// Names of editor modes.
#pragma once

#include "CoreMinimal.h"
#include "Tools/Modes.h"
