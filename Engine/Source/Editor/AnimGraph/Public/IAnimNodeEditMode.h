// An edit mode of one kind of anim-graph node, entered while such a node is selected in an animation Blueprint.
#pragma once

#include "CoreMinimal.h"
#include "AnimationEditMode.h"
#include "UnrealWidgetFwd.h"

class UAnimGraphNode_Base;
struct FAnimNode_Base;

class IAnimNodeEditMode : public FAnimationEditMode
{
public:
	virtual ECoordSystem GetWidgetCoordinateSystem() const = 0;
	virtual UE::Widget::EWidgetMode GetWidgetMode() const = 0;
	virtual UE::Widget::EWidgetMode ChangeToNextWidgetMode(UE::Widget::EWidgetMode CurWidgetMode) = 0;
	virtual bool SetWidgetMode(UE::Widget::EWidgetMode InWidgetMode) = 0;
	virtual FName GetSelectedBone() const = 0;
	virtual void DoTranslation(FVector& InTranslation) = 0;
	virtual void DoRotation(FRotator& InRotation) = 0;
	virtual void DoScale(FVector& InScale) = 0;
	/** Called by the Blueprint editor with the selected graph node and its node in the preview instance. */
	virtual void EnterMode(UAnimGraphNode_Base* InEditorNode, FAnimNode_Base* InRuntimeNode) = 0;
	virtual void ExitMode() = 0;
};
