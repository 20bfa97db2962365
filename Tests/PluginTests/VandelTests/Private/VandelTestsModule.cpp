#include "Modules/ModuleManager.h"
#include "VandelTestServer.h"

#if WITH_DEV_AUTOMATION_TESTS

class FVandelTestsModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		// Before any test: whichever runs first, the module's server address is the fake server's.
		FVandelTestServer::StartShared();
	}

	virtual void ShutdownModule() override { FVandelTestServer::EndShared(); }
};

IMPLEMENT_MODULE(FVandelTestsModule, VandelTests)

#else

IMPLEMENT_MODULE(FDefaultModuleImpl, VandelTests)

#endif
