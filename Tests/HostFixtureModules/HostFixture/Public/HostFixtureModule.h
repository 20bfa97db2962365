#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// A module that logs "<Name>: StartupModule" and "<Name>: ShutdownModule", so tests can follow the order.
class HOSTFIXTURE_API FHostFixtureModule : public IModuleInterface
{
public:
	explicit FHostFixtureModule(const TCHAR* InName = TEXT("HostFixture"));

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

private:
	const TCHAR* Name;
};
