#pragma once

#include "CoreMinimal.h"
#include "IDesktopPlatform.h"
#include "Modules/ModuleInterface.h"

/** The module that owns the desktop platform. There is no desktop here: its dialogs answer from a test script. */
class DESKTOPPLATFORM_API FDesktopPlatformModule : public IModuleInterface
{
public:
	/** The desktop platform (loading the module when needed), or null where the desktop offers none. */
	static IDesktopPlatform* Get();
	/** The same, without loading the module. */
	static IDesktopPlatform* TryGet();

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	IDesktopPlatform* GetSingleton() const;

private:
	TUniquePtr<IDesktopPlatform> DesktopPlatform;
};
