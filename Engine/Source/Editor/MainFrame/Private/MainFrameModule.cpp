/*
 * Creates the editor's root window and announces it to waiting modules. CreateDefaultMainFrame
 * brings up Slate if necessary, registers the window and then broadcasts. Later queries go through
 * GetParentWindow, which checks that the window is still open.
 */
#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "Interfaces/IMainFrameModule.h"
#include "Widgets/SWindow.h"

class FMainFrameModule : public IMainFrameModule
{
public:
	virtual FMainFrameCreationFinishedEvent& OnMainFrameCreationFinished() override
	{
		return MainFrameCreationFinishedEvent;
	}

	virtual void CreateDefaultMainFrame(const bool bStartImmersive, const bool bStartPIE) override
	{
		// A repeated call while the window is open returns here, without a second window or
		// broadcast.
		if (IsWindowInitialized())
		{
			return;
		}
		if (!FSlateApplication::IsInitialized())
		{
			FSlateApplication::Create();
		}
		const TSharedRef<SWindow> RootWindow =
			SNew(SWindow).Title(FText::FromString(TEXT("Unreal Editor"))).ClientSize(FVector2D(1920.0, 1080.0));
		FSlateApplication::Get().AddWindow(RootWindow);
		FGlobalTabmanager::Get()->SetRootWindow(RootWindow);
		MainFrameWindow = RootWindow;
		// Comes last so that listeners already find the window through GetParentWindow and the tab
		// manager.
		MainFrameCreationFinishedEvent.Broadcast(RootWindow, false);
	}

	virtual bool IsWindowInitialized() const override { return GetParentWindow().IsValid(); }

	virtual TSharedPtr<SWindow> GetParentWindow() const override
	{
		// A window can still be referenced after it was closed or Slate was shut down, so being
		// alive is not enough. IsInitialized is tested before Get is used.
		const TSharedPtr<SWindow> Window = MainFrameWindow.Pin();
		return Window.IsValid() && FSlateApplication::IsInitialized() && FSlateApplication::Get().IsWindowOpen(*Window)
			? Window
			: nullptr;
	}

private:
	FMainFrameCreationFinishedEvent MainFrameCreationFinishedEvent;
	// Weak, so the module does not keep a closed window alive.
	TWeakPtr<SWindow> MainFrameWindow;
};

IMPLEMENT_MODULE(FMainFrameModule, MainFrame)
