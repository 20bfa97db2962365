/*
 * Titles a node with its class name, whatever title type is asked for.
 */
#include "EdGraph/EdGraphNode.h"

#include "UObject/Class.h"

#if WITH_EDITOR
FText UEdGraphNode::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(GetClass()->GetName());
}
#endif
