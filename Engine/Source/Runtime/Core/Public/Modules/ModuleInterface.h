#pragma once

#include "CoreTypes.h"

/**
 * What every module implements. The module manager creates one instance when the module loads, calls StartupModule
 * once it is registered, and ShutdownModule before the instance is destroyed and its library released.
 */
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	virtual void StartupModule() {}
	virtual void PreUnloadCallback() {}
	virtual void PostLoadCallback() {}
	virtual void ShutdownModule() {}

	virtual bool SupportsDynamicReloading() { return true; }
	// Modules that return false stay loaded when the engine unloads everything at exit.
	virtual bool SupportsAutomaticShutdown() { return true; }
	virtual bool IsGameModule() const { return false; }
};
