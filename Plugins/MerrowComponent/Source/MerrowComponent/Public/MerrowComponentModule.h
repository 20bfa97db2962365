/*
 * Declares the plugin's module class with its startup and shutdown hooks.
 */
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FMerrowComponentModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;
};
