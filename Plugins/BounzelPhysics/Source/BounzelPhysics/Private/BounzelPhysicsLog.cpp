/*
 * Defines the plugin's two log categories, which the header makes available to other source files.
 */
#include "BounzelPhysicsLog.h"

DEFINE_LOG_CATEGORY(LogBounzelPhysics);
DEFINE_LOG_CATEGORY(LogBounzelPhysicsLibrary);
