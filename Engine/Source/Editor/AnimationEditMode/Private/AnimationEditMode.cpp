/*
 * Reaches the preview scene through two unchecked casts, so the mode's manager must be an
 * FAssetEditorModeManager whose preview scene is an IPersonaPreviewScene.
 */
#include "AnimationEditMode.h"

#include "AssetEditorModeManager.h"
#include "IPersonaPreviewScene.h"
#include "Modules/ModuleManager.h"

IPersonaPreviewScene& FAnimationEditMode::GetAnimPreviewScene() const
{
	return *static_cast<IPersonaPreviewScene*>(
		static_cast<FAssetEditorModeManager*>(GetModeManager())->GetPreviewScene());
}

IMPLEMENT_MODULE(FDefaultModuleImpl, AnimationEditMode)
