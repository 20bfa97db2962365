/*
 * Logs start and shutdown under the name passed to the constructor, so a derived module reuses
 * both with another name.
 */
#include "HostFixtureModule.h"
#include "Modules/ModuleManager.h"

FHostFixtureModule::FHostFixtureModule(const TCHAR* InName) : Name(InName)
{
}

void FHostFixtureModule::StartupModule()
{
	UE_LOG(LogTemp, Display, TEXT("%s: StartupModule"), Name);
}

void FHostFixtureModule::ShutdownModule()
{
	UE_LOG(LogTemp, Display, TEXT("%s: ShutdownModule"), Name);
}

IMPLEMENT_MODULE(FHostFixtureModule, HostFixture)
