/*
 * Owns the scripted desktop platform between startup and shutdown. Both static getters end in
 * GetSingleton, so either can return null while the desktop is unavailable.
 */
#include "DesktopPlatformModule.h"

#include "Modules/ModuleManager.h"
#include "ScriptedDesktopPlatform.h"

IMPLEMENT_MODULE(FDesktopPlatformModule, DesktopPlatform)

IDesktopPlatform* FDesktopPlatformModule::Get()
{
	return FModuleManager::LoadModuleChecked<FDesktopPlatformModule>(FName(TEXT("DesktopPlatform"))).GetSingleton();
}

IDesktopPlatform* FDesktopPlatformModule::TryGet()
{
	// Unlike Get, this does not load the module; it gives null when the module is not loaded.
	FDesktopPlatformModule* Module =
		FModuleManager::GetModulePtr<FDesktopPlatformModule>(FName(TEXT("DesktopPlatform")));
	return Module ? Module->GetSingleton() : nullptr;
}

void FDesktopPlatformModule::StartupModule()
{
	DesktopPlatform = MakeUnique<FScriptedDesktopPlatform>();
}

void FDesktopPlatformModule::ShutdownModule()
{
	DesktopPlatform.Reset();
}

IDesktopPlatform* FDesktopPlatformModule::GetSingleton() const
{
	// Checked on every call, so a script can switch the desktop off or on after the module has
	// started.
	return FScriptedDesktopPlatform::IsDesktopAvailable() ? DesktopPlatform.Get() : nullptr;
}
