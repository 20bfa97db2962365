/*
 * Defines the Slate log categories and registers SlateCore with the default module class.
 */
#include "SlateGlobals.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogSlate);
DEFINE_LOG_CATEGORY(LogSlateStyle);

IMPLEMENT_MODULE(FDefaultModuleImpl, SlateCore)
