#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class IAssetViewport;
class SLevelViewport;

/** The level editor: its viewports. The stand-in has no level editor tab; viewports are added by whoever makes them. */
class LEVELEDITOR_API FLevelEditorModule : public IModuleInterface
{
public:
	/** The first level viewport that is still open, or null when there is none. */
	virtual TSharedPtr<SLevelViewport> GetFirstActiveLevelViewport();
	/** The same viewport as an asset viewport. */
	virtual TSharedPtr<IAssetViewport> GetFirstActiveViewport();

private:
	// The stand-in's viewports are opened through Testing/LevelEditorViewports.h.
	friend struct FLevelEditorViewports;

	TArray<TWeakPtr<SLevelViewport>> Viewports;
};
