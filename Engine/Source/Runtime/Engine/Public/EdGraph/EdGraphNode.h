// A node of an editor graph.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EdGraphNode.generated.h"

namespace ENodeTitleType
{
	enum Type : int
	{
		/** The full title, several lines. */
		FullTitle,
		/** One line for lists. */
		ListView,
		/** The part the user can rename. */
		EditableTitle,
		/** The title in the graph's context menu. */
		MenuTitle,
		MAX_TitleTypes,
	};
}

UCLASS()
class ENGINE_API UEdGraphNode : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FGuid NodeGuid;

#if WITH_EDITOR
	virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const;
	/** Rebuilds the node's pins from its current settings. */
	virtual void ReconstructNode() {}
#endif
};
