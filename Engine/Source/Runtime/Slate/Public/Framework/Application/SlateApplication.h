#pragma once

#include "CoreMinimal.h"
#include "Application/SlateApplicationBase.h"

class SWidget;
class SWindow;

enum class ESlateTickType : uint8
{
	All,
	TimeOnly,
	Widgets,
};

/**
 * The Slate application: the open windows, modal windows, active timers and deferred window destruction. It ticks
 * with the engine loop (FStandInEngineLoop). A modal window does not block: the test driver decides what the user does in it, and
 * AddModalWindow returns once the window is closed, as it does in the engine.
 */
class SLATE_API FSlateApplication : public FSlateApplicationBase
{
public:
	static void Create();
	/**
	 * Closes every window and ends the application; Create starts a new one. The host calls it before it unloads
	 * modules, so that no widget, window or toast made by a module's code outlives the module.
	 */
	static void Shutdown();
	static bool IsInitialized() { return CurrentApplication.IsValid(); }
	static FSlateApplication& Get();

	virtual ~FSlateApplication() override;

	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true);
	/** Adds a window owned by InParentWindow: it closes when its parent closes. */
	TSharedRef<SWindow> AddWindowAsNativeChild(TSharedRef<SWindow> InSlateWindow, TSharedRef<SWindow> InParentWindow,
		const bool bShowImmediately = true);
	/** Shows a modal window over the window of InParentWidget and returns once the window has been closed. */
	void AddModalWindow(TSharedRef<SWindow> InSlateWindow, const TSharedPtr<const SWidget> InParentWidget,
		bool bSlowTaskWindow = false);

	TArray<TSharedRef<SWindow>> GetInteractiveTopLevelWindows() const;

	/** One frame: closes the windows whose destruction was requested, then runs the timers that are due. */
	void Tick(ESlateTickType TickType = ESlateTickType::All);

	bool IsActive() const { return true; }
	void PumpMessages() {}

private:
	friend class FSlateTestDriver;

	FSlateApplication() = default;

	void OnEngineTick(float DeltaSeconds) { Tick(); }
	void RunModalWindow(const TSharedRef<SWindow>& Window);
	void ReportProblem(const FString& Problem);

	// Filled by the test driver: what the user does in the next modal windows, in order.
	TArray<TFunction<void(const TSharedRef<SWindow>&)>> ModalWindowHandlers;
	TArray<FString> Problems;
	FDelegateHandle EngineTickHandle;

	static TSharedPtr<FSlateApplication> CurrentApplication;
};
