/*
 * Reuses FHostFixtureModule's logging under a second name, registered as a separate module.
 */
#include "HostFixtureModule.h"
#include "Modules/ModuleManager.h"

class FHostFixtureLateModule : public FHostFixtureModule
{
public:
	FHostFixtureLateModule() : FHostFixtureModule(TEXT("HostFixtureLate")) {}
};

IMPLEMENT_MODULE(FHostFixtureLateModule, HostFixtureLate)
