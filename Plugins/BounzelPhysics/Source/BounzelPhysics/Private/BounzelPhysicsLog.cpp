#include "BounzelPhysicsLog.h"

DEFINE_LOG_CATEGORY(LogBounzelPhysics);
