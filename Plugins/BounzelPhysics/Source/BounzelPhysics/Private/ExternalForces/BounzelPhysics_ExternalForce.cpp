#include "ExternalForces/BounzelPhysics_ExternalForce.h"

FBounzelPhysics_ExternalForce* FBounzelPhysics_ExternalForce::FromInstancedStruct(FInstancedStruct& Element)
{
	const UScriptStruct* ForceStruct = Element.GetScriptStruct();
	if (!Element.GetMutableMemory() || !ForceStruct || !ForceStruct->IsChildOf(StaticStruct()))
	{
		return nullptr;
	}
	return reinterpret_cast<FBounzelPhysics_ExternalForce*>(Element.GetMutableMemory());
}
