// The preview scene of the animation editors: the mesh the edited asset plays on.
#pragma once

#include "CoreMinimal.h"
#include "PreviewScene.h"

class UDebugSkelMeshComponent;

class IPersonaPreviewScene : public FPreviewScene
{
public:
	/** The component that shows the preview mesh; null before a mesh is set. */
	virtual UDebugSkelMeshComponent* GetPreviewMeshComponent() const = 0;
};
