#include "VandelModule.h"
#include "Modules/ModuleManager.h"

void FVandelModule::StartupModule()
{
}

void FVandelModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FVandelModule, Vandel)
