// The graph node of a skeletal control: a node that changes bones of the pose in component space.
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimGraphNode_SkeletalControlBase.generated.h"

struct FAnimNode_SkeletalControlBase;

UCLASS(Abstract)
class ANIMGRAPH_API UAnimGraphNode_SkeletalControlBase : public UAnimGraphNode_Base
{
	GENERATED_BODY()

public:
#if WITH_EDITOR
	virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return GetControllerDescription(); }
	virtual FEditorModeID GetEditorMode() const override;
#endif

protected:
	/** What the control does, in a few words; the base of the node's titles. */
	virtual FText GetControllerDescription() const { return FText::GetEmpty(); }
	/** The runtime node the graph node holds. */
	virtual const FAnimNode_SkeletalControlBase* GetNode() const { return nullptr; }
};
