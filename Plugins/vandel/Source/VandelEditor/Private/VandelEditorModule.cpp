#include "VandelEditorModule.h"
#include "Modules/ModuleManager.h"

void FVandelEditorModule::StartupModule()
{
}

void FVandelEditorModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FVandelEditorModule, VandelEditor)
