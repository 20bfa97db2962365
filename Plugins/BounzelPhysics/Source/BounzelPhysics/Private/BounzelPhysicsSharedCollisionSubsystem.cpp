/*
 * Gives the subsystem a stat id, so that its tick time is listed in the Tickables group.
 */
#include "BounzelPhysicsSharedCollisionSubsystem.h"

TStatId UBounzelPhysicsSharedCollisionSubsystem::GetStatId() const
{
	// The macro contains the return statement, so nothing may follow it.
	RETURN_QUICK_DECLARE_CYCLE_STAT(UBounzelPhysicsSharedCollisionSubsystem, STATGROUP_Tickables);
}
