// The animation Blueprint editor's graph node of one runtime animation node.
#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"
#include "EditorModes.h"
#include "AnimGraphNode_Base.generated.h"

class FCompilerResultsLog;
class IDetailLayoutBuilder;
class UAnimBlueprint;
class UAnimBlueprintGeneratedClass;
struct FAnimNode_Base;

UCLASS(Abstract)
class ANIMGRAPH_API UAnimGraphNode_Base : public UEdGraphNode
{
	GENERATED_BODY()

public:
#if WITH_EDITOR
	/** After each compile of the Blueprint: reports problems of the node to the compiler's log. */
	virtual void ValidateAnimNodePostCompile(FCompilerResultsLog& MessageLog,
		UAnimBlueprintGeneratedClass* CompiledClass, int32 CompiledNodeIndex)
	{
	}
	/** The mode the preview viewport enters while the node is selected. */
	virtual FEditorModeID GetEditorMode() const;
	/** After an edit of the node: takes its settings into the preview instance's node. */
	virtual void CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode) {}
	/** Adds the node's own rows to the details panel that shows it. */
	virtual void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder) {}

	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	/** Tells observers of every change made to the node through the property system. */
	DECLARE_EVENT_OneParam(UAnimGraphNode_Base, FOnNodePropertyChangedEvent, FPropertyChangedEvent&);
	FOnNodePropertyChangedEvent& OnNodePropertyChanged() { return PropertyChangeEvent; }

	/** Rebuilds the node's pins from its current settings. */
	virtual void ReconstructNode() override;

	/** The animation Blueprint the node's graph belongs to; null for a node outside one. */
	UAnimBlueprint* GetAnimBlueprint() const;
#endif

private:
#if WITH_EDITOR
	FOnNodePropertyChangedEvent PropertyChangeEvent;
#endif
	// The stand-in has no pins; it counts the rebuilds that the engine would make, for FAnimGraphNodeTesting.
	int32 NumReconstructions = 0;

	friend class FAnimGraphNodeTesting;
};
