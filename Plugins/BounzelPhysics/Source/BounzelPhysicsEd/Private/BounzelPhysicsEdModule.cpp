#include "BounzelPhysicsEdModule.h"
#include "Modules/ModuleManager.h"

void FBounzelPhysicsEdModule::StartupModule()
{
}

void FBounzelPhysicsEdModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FBounzelPhysicsEdModule, BounzelPhysicsEd)
