/*
 * Supplies the type identity by which hit-testing code recognises a clicked limit.
 */
#include "EditMode/BounzelPhysicsHitProxy.h"

IMPLEMENT_HIT_PROXY(HBounzelPhysicsHitProxy, HHitProxy);
