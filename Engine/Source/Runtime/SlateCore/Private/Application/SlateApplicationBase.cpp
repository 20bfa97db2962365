/*
 * Keeps the application's windows and active timers, and decides when each is closed or run. Root
 * windows are listed here, child windows are listed by their parent, and a separate weak list
 * orders windows by activation with the latest at the end. A close request puts a window in a
 * queue, and draining the queue destroys it together with its children. Timers count only while
 * their widget sits in an open window, which is found by climbing the widget's parents.
 */
#include "Application/SlateApplicationBase.h"

#include "HAL/PlatformTime.h"
#include "Widgets/SWindow.h"

TSharedPtr<FSlateApplicationBase> FSlateApplicationBase::CurrentBaseApplication;

FSlateApplicationBase::FSlateApplicationBase() : Renderer(MakeShared<FSlateRenderer>())
{
}

FSlateApplicationBase::~FSlateApplicationBase() = default;

FSlateApplicationBase& FSlateApplicationBase::Get()
{
	// Get does not create the application, so it has to exist before the first call.
	check(IsInitialized());
	return *CurrentBaseApplication;
}

double FSlateApplicationBase::GetCurrentTime() const
{
	return FPlatformTime::Seconds();
}

TSharedPtr<SWindow> FSlateApplicationBase::FindWidgetWindow(TSharedRef<const SWidget> InWidget) const
{
	// The climb begins with InWidget itself and ends at the first window found. A closed window
	// gives null, as does a widget whose parents never reach a window.
	for (TSharedPtr<const SWidget> Widget = InWidget; Widget.IsValid(); Widget = Widget->GetParentWidget())
	{
		const SWindow* Window = dynamic_cast<const SWindow*>(Widget.Get());
		if (Window != nullptr)
		{
			return Window->bIsOpen
				? StaticCastSharedRef<SWindow>(ConstCastSharedRef<SWidget>(Widget.ToSharedRef())).ToSharedPtr()
				: nullptr;
		}
	}
	return nullptr;
}

TSharedPtr<SWindow> FSlateApplicationBase::GetActiveTopLevelWindow() const
{
	// Searching from the end finds the latest activated window first, skipping expired and closed
	// entries.
	for (int32 Index = ActivationOrder.Num() - 1; Index >= 0; --Index)
	{
		const TSharedPtr<SWindow> Window = ActivationOrder[Index].Pin();
		if (Window.IsValid() && Window->bIsOpen)
		{
			return Window;
		}
	}
	return nullptr;
}

TSharedPtr<SWindow> FSlateApplicationBase::GetActiveModalWindow() const
{
	for (int32 Index = ActivationOrder.Num() - 1; Index >= 0; --Index)
	{
		const TSharedPtr<SWindow> Window = ActivationOrder[Index].Pin();
		if (Window.IsValid() && Window->bIsOpen && Window->IsModalWindow())
		{
			return Window;
		}
	}
	return nullptr;
}

void FSlateApplicationBase::RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy)
{
	// Closed windows and repeated requests are ignored, so a window waits in the queue at most
	// once.
	if (WindowToDestroy->bIsOpen && !WindowDestroyQueue.Contains(WindowToDestroy))
	{
		WindowDestroyQueue.Add(WindowToDestroy);
	}
}

void FSlateApplicationBase::DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy)
{
	if (!WindowToDestroy->bIsOpen)
	{
		return;
	}
	// Each child removes itself from the parent's list as it is destroyed, so the loop needs its
	// own copy.
	const TArray<TSharedRef<SWindow>> ChildWindows = WindowToDestroy->ChildWindows;
	for (const TSharedRef<SWindow>& ChildWindow : ChildWindows)
	{
		DestroyWindowImmediately(ChildWindow);
	}

	// Cleared before the closed event fires, so a handler that destroys this window again returns
	// at the check above.
	WindowToDestroy->bIsOpen = false;
	WindowDestroyQueue.Remove(WindowToDestroy);
	ActivationOrder.RemoveAll(
		[&WindowToDestroy](const TWeakPtr<SWindow>& Entry) { return Entry.HasSameObject(&WindowToDestroy.Get()); });
	if (const TSharedPtr<SWindow> ParentWindow = WindowToDestroy->GetParentWindow())
	{
		ParentWindow->ChildWindows.Remove(WindowToDestroy);
	}
	else
	{
		SlateWindows.Remove(WindowToDestroy);
	}

	// By now the window is out of every list, so handlers see an application that no longer counts
	// it.
	WindowToDestroy->NotifyWindowBeingDestroyed();
	// A closed window lets go of its widgets even while someone still holds the window itself, so anything bound
	// weakly to them stops being delivered.
	WindowToDestroy->SetContent(SNullWidget::NullWidget);
}

void FSlateApplicationBase::RegisterActiveTimer(const TSharedRef<SWidget>& InWidget,
	const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle)
{
	ActiveTimers.Add(FRegisteredTimer{InWidget, ActiveTimerHandle});
}

void FSlateApplicationBase::ActivateWindow(const TSharedRef<SWindow>& Window)
{
	if (!Window->bIsOpen)
	{
		return;
	}
	// Dropping the old entry before adding a new one keeps each window in the list once; expired
	// entries go at the same time.
	ActivationOrder.RemoveAll(
		[&Window](const TWeakPtr<SWindow>& Entry) { return !Entry.IsValid() || Entry.HasSameObject(&Window.Get()); });
	ActivationOrder.Add(Window);
}

bool FSlateApplicationBase::IsWindowOpen(const SWindow& Window) const
{
	return Window.bIsOpen;
}

// Gives the earliest due time among timers that could run, or an unset value when there are none.
// It applies the same open-window rule as RunActiveTimers, so a timer in a closed window does not
// count.
TOptional<double> FSlateApplicationBase::GetNextActiveTimerTime() const
{
	TOptional<double> Earliest;
	for (const FRegisteredTimer& Timer : ActiveTimers)
	{
		const TSharedPtr<SWidget> Widget = Timer.Widget.Pin();
		const TSharedPtr<FActiveTimerHandle> Handle = Timer.Handle.Pin();
		if (!Widget.IsValid() || !Handle.IsValid() || !IsInOpenWindow(Widget.ToSharedRef()))
		{
			continue;
		}
		if (!Earliest.IsSet() || Handle->GetNextExecutionTime() < Earliest.GetValue())
		{
			Earliest = Handle->GetNextExecutionTime();
		}
	}
	return Earliest;
}

void FSlateApplicationBase::AddWindowInternal(const TSharedRef<SWindow>& Window,
	const TSharedPtr<SWindow>& ParentWindow, bool bActivate)
{
	// Adding an open window again would list it twice.
	check(!Window->bIsOpen);
	Window->bIsOpen = true;
	Window->ParentWindowPtr = ParentWindow;
	if (ParentWindow.IsValid())
	{
		ParentWindow->ChildWindows.Add(Window);
	}
	else
	{
		SlateWindows.Add(Window);
	}
	if (bActivate)
	{
		ActivateWindow(Window);
	}
}

void FSlateApplicationBase::DestroyWindowsInQueue()
{
	// A closed event may ask for more windows to close; they go in the same pass.
	while (WindowDestroyQueue.Num() > 0)
	{
		// Taken as a strong reference by value, because removing the queue entry may drop the last
		// other one.
		const TSharedRef<SWindow> Window = WindowDestroyQueue[0];
		WindowDestroyQueue.RemoveAt(0);
		DestroyWindowImmediately(Window);
	}
}

void FSlateApplicationBase::RunActiveTimers(double CurrentTime)
{
	ActiveTimers.RemoveAll(
		[](const FRegisteredTimer& Timer) { return !Timer.Widget.IsValid() || !Timer.Handle.IsValid(); });
	// A timer may register or remove timers while it runs, so the loop walks a copy. Timers added
	// during the pass wait for the next one.
	const TArray<FRegisteredTimer> Timers = ActiveTimers;
	for (const FRegisteredTimer& Timer : Timers)
	{
		// Hold both for the length of the call: the timer may close the window that holds its widget.
		const TSharedPtr<SWidget> Widget = Timer.Widget.Pin();
		const TSharedPtr<FActiveTimerHandle> Handle = Timer.Handle.Pin();
		// Checked for each timer at its turn, since an earlier timer in this pass may have closed
		// the window or released the widget.
		if (!Widget.IsValid() || !Handle.IsValid() || !Handle->IsDue(CurrentTime)
			|| !IsInOpenWindow(Widget.ToSharedRef()))
		{
			continue;
		}
		if (Handle->ExecuteIfDue(CurrentTime) == EActiveTimerReturnType::Stop)
		{
			Widget->UnRegisterActiveTimer(Handle.ToSharedRef());
		}
	}
}

void FSlateApplicationBase::DestroyAllWindows()
{
	// Destroying a root edits SlateWindows, hence the copy. Child windows go with their roots.
	const TArray<TSharedRef<SWindow>> Windows = SlateWindows;
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		DestroyWindowImmediately(Window);
	}
	WindowDestroyQueue.Reset();
	ActiveTimers.Reset();
}

bool FSlateApplicationBase::IsInOpenWindow(const TSharedRef<SWidget>& Widget) const
{
	return FindWidgetWindow(Widget).IsValid();
}
