#include "EngineLogs.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogAnimation);
DEFINE_LOG_CATEGORY(LogPhysics);
DEFINE_LOG_CATEGORY(LogWorld);

IMPLEMENT_MODULE(FDefaultModuleImpl, Engine)
