/*
 * Gives graph nodes a default editor mode ID, passes property edits on to observers after the base
 * class has handled them, and finds the owning Blueprint.
 */
#include "AnimGraphNode_Base.h"

#include "Animation/AnimBlueprint.h"

#if WITH_EDITOR
FEditorModeID UAnimGraphNode_Base::GetEditorMode() const
{
	return FEditorModeID(TEXT("AnimGraph.AnimNode"));
}

void UAnimGraphNode_Base::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	PropertyChangeEvent.Broadcast(PropertyChangedEvent);
}

void UAnimGraphNode_Base::ReconstructNode()
{
	++NumReconstructions;
}

UAnimBlueprint* UAnimGraphNode_Base::GetAnimBlueprint() const
{
	// The Blueprint need not be the direct outer, so the search climbs the whole chain; the
	// nearest one wins.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UAnimBlueprint* AnimBlueprint = Cast<UAnimBlueprint>(Outer))
		{
			return AnimBlueprint;
		}
	}
	return nullptr;
}
#endif
