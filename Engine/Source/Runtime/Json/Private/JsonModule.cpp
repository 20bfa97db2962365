/*
 * Defines the LogJson category and registers Json with the default module implementation.
 */
#include "JsonGlobals.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogJson);

IMPLEMENT_MODULE(FDefaultModuleImpl, Json)
