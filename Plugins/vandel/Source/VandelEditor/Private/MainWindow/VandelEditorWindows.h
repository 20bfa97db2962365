#pragma once

#include "CoreMinimal.h"

class SWidget;
class SWindow;

/**
 * The editor module's two windows: at most one main tool window and one save manager window. Opening one again brings
 * it to the front. The main window asks before it closes while a transfer runs, and every transfer ends with it.
 */
class FVandelEditorWindows : public TSharedFromThis<FVandelEditorWindows>
{
public:
	/** A native child of the editor's root window when there is one, otherwise a top-level window; shown at once. */
	static void ShowEditorWindow(const TSharedRef<SWindow>& Window);
	/**
	 * The close guard of a window whose closing ends every transfer: while an upload, sync or backup runs, asks the user
	 * first and cancels all transfers on Yes. False when the window must stay open.
	 */
	static bool ConfirmCloseDuringTransfers();

	void OpenMainWindow();
	void OpenSaveWindow();
	/** Asks both windows to close (the main window's question may keep it open) and forgets them. */
	void CloseAll();

	TSharedPtr<SWindow> GetMainWindow() const { return MainWindow; }
	TSharedPtr<SWindow> GetSaveWindow() const { return SaveWindow; }

private:
	/** Runs whenever the main window is asked to close, by the user or by code. */
	void OnMainWindowCloseRequested(const TSharedRef<SWindow>& Window);
	void OnMainWindowClosed(const TSharedRef<SWindow>& Window);
	void OnSaveWindowClosed(const TSharedRef<SWindow>& Window);

	TSharedPtr<SWindow> MainWindow;
	TSharedPtr<SWindow> SaveWindow;
};
