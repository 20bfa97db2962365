#pragma once

// Not part of the engine: what tests read of an anim-graph node that the editor shows only in its graph.

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"

class FAnimGraphNodeTesting
{
public:
	/** How often the node has rebuilt its pins (ReconstructNode) since it was made. */
	static int32 GetNumReconstructions(const UAnimGraphNode_Base& Node) { return Node.NumReconstructions; }
};
