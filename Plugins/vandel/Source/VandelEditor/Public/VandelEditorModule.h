#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FVandelEditorWindows;
class SWindow;

/**
 * Puts the plug-in into the editor: a Window-menu section with the main tool window and the save manager, a play
 * tool-bar button with the plug-in's icon, and the two windows themselves (one of each at a time).
 */
class FVandelEditorModule : public IModuleInterface
{
public:
	FVandelEditorModule();

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	/** Start-up callback of the tool-menu system. */
	void RegisterMenus();
	/** Adds the play tool-bar button once; also the main frame's creation handler, whose arguments it does not read. */
	void AddToolbarButton(TSharedPtr<SWindow> RootWindow, bool bIsRunningStartupDialog);
	/** Creates and registers the "VandelToolbarStyle" style set; false when the icon file is missing. */
	bool RegisterToolbarStyle();

	void OpenMainWindow();
	void OpenSaveWindow();

private:
	/**
	 * The open main tool window and save manager window. Their close guard and closed handlers hold this record, not
	 * the module, so that a window kept open by its question at shut-down still finds them.
	 */
	TSharedRef<FVandelEditorWindows> Windows;
	FDelegateHandle MainFrameCreatedHandle;
};
