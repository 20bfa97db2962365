#pragma once

#include "CoreMinimal.h"
#include "Application/ActiveTimerHandle.h"
#include "Rendering/SlateRenderer.h"

class SWidget;
class SWindow;

/**
 * What the widget core needs of the application: the open windows, the active timers and the deferred destruction
 * of windows. FSlateApplication is the application itself.
 */
class SLATECORE_API FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase();

	static bool IsInitialized() { return CurrentBaseApplication.IsValid(); }
	static FSlateApplicationBase& Get();

	/** The windows without a parent window, in the order they were added. */
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return SlateWindows; }
	/** The open window that holds the widget, if any. */
	TSharedPtr<SWindow> FindWidgetWindow(TSharedRef<const SWidget> InWidget) const;
	/** The window most recently opened or brought to the front that is still open. */
	TSharedPtr<SWindow> GetActiveTopLevelWindow() const;
	TSharedPtr<SWindow> GetActiveModalWindow() const;

	/** Closes the window and its child windows on the next tick, without asking the window's close override. */
	virtual void RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy);
	/** Closes now: child windows first, then the window's closed event, then its content is let go. */
	void DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy);

	FSlateRenderer* GetRenderer() const { return Renderer.Get(); }
	double GetCurrentTime() const;

	void RegisterActiveTimer(const TSharedRef<SWidget>& InWidget,
		const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle);

	/** Makes an open window the active one (a window brought to the front). */
	void ActivateWindow(const TSharedRef<SWindow>& Window);

	/** Stand-in: whether the window was added and has not been destroyed yet. */
	bool IsWindowOpen(const SWindow& Window) const;
	/** Stand-in: the earliest time at which a timer of a widget in an open window is due. */
	TOptional<double> GetNextActiveTimerTime() const;

protected:
	FSlateApplicationBase();

	void AddWindowInternal(const TSharedRef<SWindow>& Window, const TSharedPtr<SWindow>& ParentWindow, bool bActivate);
	void DestroyWindowsInQueue();
	void RunActiveTimers(double CurrentTime);
	void DestroyAllWindows();

	static TSharedPtr<FSlateApplicationBase> CurrentBaseApplication;

private:
	struct FRegisteredTimer
	{
		TWeakPtr<SWidget> Widget;
		TWeakPtr<FActiveTimerHandle> Handle;
	};

	bool IsInOpenWindow(const TSharedRef<SWidget>& Widget) const;

	TArray<TSharedRef<SWindow>> SlateWindows;
	TArray<TSharedRef<SWindow>> WindowDestroyQueue;
	// Most recently activated last.
	TArray<TWeakPtr<SWindow>> ActivationOrder;
	TArray<FRegisteredTimer> ActiveTimers;
	TSharedPtr<FSlateRenderer> Renderer;
};
