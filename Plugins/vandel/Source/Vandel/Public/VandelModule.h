#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Modules/ModuleInterface.h"

class FVandelModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

private:
	/** Follows a packaging job whether or not a tool window is open. */
	FTSTicker::FDelegateHandle PackagerTickHandle;
};
