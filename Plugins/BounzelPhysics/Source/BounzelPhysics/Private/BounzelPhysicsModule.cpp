/*
 * Registers the plugin's module with the engine; starting and stopping it runs no code of its own.
 */
#include "BounzelPhysicsModule.h"
#include "Modules/ModuleManager.h"

void FBounzelPhysicsModule::StartupModule()
{
}

void FBounzelPhysicsModule::ShutdownModule()
{
}

// The second argument has to match the module's name in the build files, or the engine cannot load
// it.
IMPLEMENT_MODULE(FBounzelPhysicsModule, BounzelPhysics)
