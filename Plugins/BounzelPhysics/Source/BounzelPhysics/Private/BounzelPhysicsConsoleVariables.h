// The node's run-time switches, readable from any thread.
#pragma once

#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

extern TAutoConsoleVariable<bool> CVarBounzelPhysicsDebug;
extern TAutoConsoleVariable<float> CVarBounzelPhysicsDebugDrawThickness;
extern TAutoConsoleVariable<bool> CVarBounzelPhysicsEnable;
extern TAutoConsoleVariable<bool> CVarBounzelPhysicsUseBoneContainerRefSkeletonWhenInit;
