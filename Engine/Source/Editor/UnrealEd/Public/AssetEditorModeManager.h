// The mode tools of an asset editor, whose viewports show a preview scene.
#pragma once

#include "CoreMinimal.h"
#include "EditorModeManager.h"

class FPreviewScene;

class UNREALED_API FAssetEditorModeManager : public FEditorModeTools
{
public:
	FPreviewScene* GetPreviewScene() const { return PreviewScene; }
	void SetPreviewScene(FPreviewScene* NewPreviewScene) { PreviewScene = NewPreviewScene; }

private:
	FPreviewScene* PreviewScene = nullptr;
};
