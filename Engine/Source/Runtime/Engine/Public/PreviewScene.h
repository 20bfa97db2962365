// A small scene of its own that an asset editor shows its asset in.
#pragma once

#include "CoreMinimal.h"

class UWorld;

/** A scene an editor previews an asset in, apart from any level. */
class ENGINE_API FPreviewScene
{
public:
	FPreviewScene() = default;
	virtual ~FPreviewScene() = default;
	UE_NONCOPYABLE(FPreviewScene);

	UWorld* GetWorld() const { return PreviewWorld; }

protected:
	UWorld* PreviewWorld = nullptr;
};
