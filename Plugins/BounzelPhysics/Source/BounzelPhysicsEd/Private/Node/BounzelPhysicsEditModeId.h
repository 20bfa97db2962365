// The viewport edit mode of the bone-physics node, shared by the node and the mode's registration.
#pragma once

#include "CoreMinimal.h"

namespace BounzelPhysicsEd
{
	inline FName GetEditModeId()
	{
		return FName(TEXT("AnimGraph.SkeletalControl.BounzelPhysics"));
	}
}
