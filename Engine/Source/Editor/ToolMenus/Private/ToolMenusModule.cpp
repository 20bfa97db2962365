#include "Containers/Ticker.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"
#include "ToolMenusLog.h"

DEFINE_LOG_CATEGORY(LogToolMenus);

/** Starts the menu system; the start-up callbacks of other modules run on the next engine frame, as in the editor. */
class FToolMenusModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		UToolMenus::Get();
		StartupTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([](float)
		{
			UToolMenus::RunStartupCallbacks();
			return false;
		}));
	}

	virtual void ShutdownModule() override { FTSTicker::RemoveTicker(StartupTicker); }

private:
	FTSTicker::FDelegateHandle StartupTicker;
};

IMPLEMENT_MODULE(FToolMenusModule, ToolMenus)
