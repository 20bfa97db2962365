#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class SWindow;

/**
 * The editor's main frame: the root window every tool window belongs to. Modules that start before it exists wait
 * for OnMainFrameCreationFinished. The headless editor creates it when the host (or a test) calls
 * CreateDefaultMainFrame.
 */
class IMainFrameModule : public IModuleInterface
{
public:
	/** The root window, and whether the editor started with its start-up dialog. */
	DECLARE_EVENT_TwoParams(IMainFrameModule, FMainFrameCreationFinishedEvent, TSharedPtr<SWindow>, bool);

	static IMainFrameModule& Get()
	{
		return FModuleManager::LoadModuleChecked<IMainFrameModule>(FName(TEXT("MainFrame")));
	}

	virtual FMainFrameCreationFinishedEvent& OnMainFrameCreationFinished() = 0;
	/** Opens the root window, makes it the tab manager's root window and announces it; once per editor session. */
	virtual void CreateDefaultMainFrame(const bool bStartImmersive, const bool bStartPIE) = 0;
	virtual bool IsWindowInitialized() const = 0;
	virtual TSharedPtr<SWindow> GetParentWindow() const = 0;
};
