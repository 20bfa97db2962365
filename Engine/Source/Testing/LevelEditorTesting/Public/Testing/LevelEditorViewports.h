#pragma once

// Not part of the engine: opens level viewports in the headless level editor, the way its viewport tabs would.

#include "CoreMinimal.h"
#include "EditorViewportClient.h"

class SLevelViewport;

struct LEVELEDITOR_API FLevelEditorViewports
{
	/** Loads the level editor and opens a viewport of the type whose camera stands at Location; it stays open while the result lives. */
	static TSharedRef<SLevelViewport> Open(ELevelViewportType ViewportType, const FVector& Location);
	/** Forgets every viewport the level editor knows. */
	static void CloseAll();
};
