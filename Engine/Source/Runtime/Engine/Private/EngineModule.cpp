/*
 * Defines the global engine pointer, initially null, with log categories and module registration.
 */
#include "Engine/Engine.h"
#include "EngineLogs.h"
#include "Modules/ModuleManager.h"

UEngine* GEngine = nullptr;

DEFINE_LOG_CATEGORY(LogAnimation);
DEFINE_LOG_CATEGORY(LogPhysics);
DEFINE_LOG_CATEGORY(LogWorld);

IMPLEMENT_MODULE(FDefaultModuleImpl, Engine)
