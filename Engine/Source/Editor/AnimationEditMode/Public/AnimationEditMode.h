// An editor mode of the animation editors, which preview their asset in a scene of their own.
#pragma once

#include "CoreMinimal.h"
#include "AnimationEditContext.h"
#include "EdMode.h"

class ANIMATIONEDITMODE_API FAnimationEditMode : public FEdMode, public IAnimationEditContext
{
public:
	virtual bool GetCameraTarget(FSphere& OutTarget) const override { return false; }
	// The scene of the editor whose mode tools own the mode.
	virtual IPersonaPreviewScene& GetAnimPreviewScene() const override;
	virtual void GetOnScreenDebugInfo(TArray<FText>& OutDebugInfo) const override {}
};
