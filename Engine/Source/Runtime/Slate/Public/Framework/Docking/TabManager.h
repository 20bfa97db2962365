#pragma once

#include "CoreMinimal.h"

class SWindow;

/** The editor's tab manager; tools use it to find the main window, which becomes the parent of their windows. */
class SLATE_API FGlobalTabmanager : public TSharedFromThis<FGlobalTabmanager>
{
public:
	static const TSharedRef<FGlobalTabmanager>& Get();

	TSharedPtr<SWindow> GetRootWindow() const { return RootWindow.Pin(); }
	void SetRootWindow(const TSharedRef<SWindow> InRootWindow) { RootWindow = InRootWindow; }
	/** Stand-in: forgets the root window when the application ends. */
	void ClearRootWindow() { RootWindow.Reset(); }

private:
	TWeakPtr<SWindow> RootWindow;
};
