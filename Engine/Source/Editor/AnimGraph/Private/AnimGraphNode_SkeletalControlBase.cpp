/*
 * Replaces the general node mode ID with one for skeletal controls.
 */
#include "AnimGraphNode_SkeletalControlBase.h"

#if WITH_EDITOR
FEditorModeID UAnimGraphNode_SkeletalControlBase::GetEditorMode() const
{
	return FEditorModeID(TEXT("AnimGraph.SkeletalControl"));
}
#endif
