/*
 * Drives the packager from the core ticker, every half second between module startup and shutdown.
 */
#include "VandelModule.h"
#include "Modules/ModuleManager.h"
#include "VandelPackager.h"

namespace
{
	constexpr float PackagerTickSeconds = 0.5f;
}

void FVandelModule::StartupModule()
{
	PackagerTickHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("VandelPackager"), PackagerTickSeconds, [](float)
	{
		FVandelPackager::Tick();
		// True keeps the ticker registered; false would end it after one call.
		return true;
	});
}

void FVandelModule::ShutdownModule()
{
	FTSTicker::RemoveTicker(PackagerTickHandle);
	PackagerTickHandle.Reset();
}

IMPLEMENT_MODULE(FVandelModule, Vandel)
