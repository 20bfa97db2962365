// What an animation editor's modes can ask of the editor they run in.
#pragma once

#include "CoreMinimal.h"

class IPersonaPreviewScene;

class IAnimationEditContext
{
public:
	virtual ~IAnimationEditContext() = default;

	virtual bool GetCameraTarget(FSphere& OutTarget) const = 0;
	virtual IPersonaPreviewScene& GetAnimPreviewScene() const = 0;
	virtual void GetOnScreenDebugInfo(TArray<FText>& OutDebugInfo) const = 0;
};
