#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class SLevelViewport;

/** The level editor: its viewports. The stand-in has no level editor tab; viewports are added by whoever makes them. */
class LEVELEDITOR_API FLevelEditorModule : public IModuleInterface
{
public:
	/** The first level viewport that is still open, or null when there is none. */
	TSharedPtr<SLevelViewport> GetFirstActiveLevelViewport();

	/** Stand-in only (see Testing/LevelEditorViewports.h). */
	void AddStandInViewport(const TSharedRef<SLevelViewport>& Viewport) { Viewports.Add(Viewport); }
	void RemoveStandInViewports() { Viewports.Empty(); }

private:
	TArray<TWeakPtr<SLevelViewport>> Viewports;
};
