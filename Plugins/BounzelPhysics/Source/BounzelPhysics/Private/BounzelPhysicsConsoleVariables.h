// The node's run-time switches, readable from any thread.
#pragma once

#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

extern TAutoConsoleVariable<bool> CVarBounzelPhysicsDebug;
extern TAutoConsoleVariable<float> CVarBounzelPhysicsDebugDrawThickness;
extern TAutoConsoleVariable<bool> CVarBounzelPhysicsEnable;
extern TAutoConsoleVariable<bool> CVarBounzelPhysicsUseBoneContainerRefSkeletonWhenInit;

// Shared collision: the registry's cleanup and freshness, and the node's resolution retries.
extern TAutoConsoleVariable<float> CVarBounzelPhysicsSharedCollisionCleanupInterval;
extern TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionCleanupMaxAge;
extern TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionInitRetryThreshold;
extern TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionInitRetryThrottleInterval;
extern TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionReadMaxAge;
