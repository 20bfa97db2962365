#pragma once

#include "CoreMinimal.h"

class FViewport;

/** A viewport of an editor that shows a world or an asset. */
class IAssetViewport
{
public:
	virtual ~IAssetViewport() {}

	/** The engine viewport it draws into; null while it has none. */
	virtual FViewport* GetActiveViewport() = 0;
};
