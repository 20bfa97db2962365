// The viewport edit mode of the bone-physics node, shared by the node and the mode's registration.
#pragma once

#include "CoreMinimal.h"
#include "EditorModes.h"

namespace BounzelPhysicsEd
{
	inline FEditorModeID GetEditModeId()
	{
		return FEditorModeID(TEXT("AnimGraph.SkeletalControl.BounzelPhysics"));
	}
}
