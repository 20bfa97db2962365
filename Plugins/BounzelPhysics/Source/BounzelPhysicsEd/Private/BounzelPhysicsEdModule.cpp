/*
 * Makes the BounzelPhysics edit mode known to the editor while this module is loaded: startup
 * registers the mode class, and shutdown takes it out again by the same ID.
 */
#include "BounzelPhysicsEdModule.h"

#include "EditMode/BounzelPhysicsEditMode.h"
#include "EditorModeRegistry.h"
#include "Modules/ModuleManager.h"
#include "Node/BounzelPhysicsEditModeId.h"

#define LOCTEXT_NAMESPACE "FBounzelPhysicsModuleEd"

void FBounzelPhysicsEdModule::StartupModule()
{
	// The false keeps the mode out of the editor's mode list.
	FEditorModeRegistry::Get().RegisterMode<FBounzelPhysicsEditMode>(BounzelPhysicsEd::GetEditModeId(),
		LOCTEXT("FBounzelPhysicsEditMode", "Bounzel Physics"), FSlateIcon(), false, MAX_int32);
}

void FBounzelPhysicsEdModule::ShutdownModule()
{
	FEditorModeRegistry::Get().UnregisterMode(BounzelPhysicsEd::GetEditModeId());
}

IMPLEMENT_MODULE(FBounzelPhysicsEdModule, BounzelPhysicsEd)

#undef LOCTEXT_NAMESPACE
