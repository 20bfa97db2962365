/*
 * Registers the Persona module with the default module implementation.
 */
#include "IPersonaPreviewScene.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, Persona)
