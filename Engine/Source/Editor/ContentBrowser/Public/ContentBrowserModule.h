#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Templates/UniquePtr.h"

class IContentBrowserSingleton;

/** The content browser module: hands out the content browser singleton while it is loaded. */
class CONTENTBROWSER_API FContentBrowserModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	IContentBrowserSingleton& Get() const;

private:
	TUniquePtr<IContentBrowserSingleton> ContentBrowserSingleton;
};
