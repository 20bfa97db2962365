#pragma once

#include "CoreMinimal.h"

// The length of one frame of the host's engine loop.
inline constexpr float HostFrameSeconds = 1.0f / 60.0f;
