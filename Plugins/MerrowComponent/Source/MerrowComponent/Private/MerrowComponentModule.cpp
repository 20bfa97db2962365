/*
 * Registers the plugin's module with startup and shutdown that do nothing.
 */
#include "MerrowComponentModule.h"
#include "Modules/ModuleManager.h"

void FMerrowComponentModule::StartupModule()
{
}

void FMerrowComponentModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FMerrowComponentModule, MerrowComponent)
