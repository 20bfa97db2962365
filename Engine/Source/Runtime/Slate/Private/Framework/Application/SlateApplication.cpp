/*
 * Owns the one Slate application and drives its windows, timers and notifications from the
 * engine's tick. Create must come before Get, and Shutdown undoes it. Modal windows do not wait
 * for a user: a queued handler answers each one, and by the time AddModalWindow returns the window
 * has been closed or destroyed. Modal windows that nobody answered or closed are logged and
 * collected as problems.
 */
#include "Framework/Application/SlateApplication.h"

#include "SlateGlobals.h"
#include "Framework/Docking/TabManager.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/StandInEngineLoop.h"
#include "Styling/CoreStyle.h"
#include "Widgets/SWindow.h"

TSharedPtr<FSlateApplication> FSlateApplication::CurrentApplication;

void FSlateApplication::Create()
{
	check(!IsInitialized());
	FCoreStyle::Get();
	CurrentApplication = TSharedPtr<FSlateApplication>(new FSlateApplication());
	CurrentBaseApplication = CurrentApplication;
	// AddRaw stores a bare pointer and does not keep the application alive, so Shutdown has to
	// remove this handle before releasing it.
	CurrentApplication->EngineTickHandle =
		FStandInEngineLoop::OnEngineTick().AddRaw(CurrentApplication.Get(), &FSlateApplication::OnEngineTick);
}

void FSlateApplication::Shutdown()
{
	// Makes a second call, or one without Create, do nothing.
	if (!IsInitialized())
	{
		return;
	}
	FStandInEngineLoop::OnEngineTick().Remove(CurrentApplication->EngineTickHandle);
	// Windows and notifications are cleared while the application can still be reached; the two
	// shared pointers to it go last.
	CurrentApplication->DestroyAllWindows();
	FGlobalTabmanager::Get()->ClearRootWindow();
	FSlateNotificationManager::Get().ResetNotifications();
	CurrentBaseApplication.Reset();
	CurrentApplication.Reset();
}

FSlateApplication& FSlateApplication::Get()
{
	check(IsInitialized());
	return *CurrentApplication;
}

FSlateApplication::~FSlateApplication() = default;

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately)
{
	AddWindowInternal(InSlateWindow, nullptr, bShowImmediately);
	return InSlateWindow;
}

TSharedRef<SWindow> FSlateApplication::AddWindowAsNativeChild(TSharedRef<SWindow> InSlateWindow,
	TSharedRef<SWindow> InParentWindow, const bool bShowImmediately)
{
	AddWindowInternal(InSlateWindow, InParentWindow, bShowImmediately);
	return InSlateWindow;
}

void FSlateApplication::AddModalWindow(TSharedRef<SWindow> InSlateWindow,
	const TSharedPtr<const SWidget> InParentWidget, bool bSlowTaskWindow)
{
	const TSharedPtr<SWindow> ParentWindow =
		InParentWidget.IsValid() ? FindWidgetWindow(InParentWidget.ToSharedRef()) : nullptr;
	InSlateWindow->SetAsModalWindow();
	AddWindowInternal(InSlateWindow, ParentWindow, true);
	RunModalWindow(InSlateWindow);
}

TArray<TSharedRef<SWindow>> FSlateApplication::GetInteractiveTopLevelWindows() const
{
	const TSharedPtr<SWindow> ModalWindow = GetActiveModalWindow();
	return ModalWindow.IsValid() ? TArray<TSharedRef<SWindow>>{ModalWindow.ToSharedRef()} : GetTopLevelWindows();
}

void FSlateApplication::Tick(ESlateTickType TickType)
{
	// Windows queued for closing go first, before timers run.
	DestroyWindowsInQueue();
	RunActiveTimers(GetCurrentTime());
	FSlateNotificationManager::Get().Tick();
}

void FSlateApplication::RunModalWindow(const TSharedRef<SWindow>& Window)
{
	if (ModalWindowHandlers.Num() > 0)
	{
		// The handler is copied and taken off the queue before it runs, so a modal window opened
		// inside it gets the next handler and not the same one again.
		const TFunction<void(const TSharedRef<SWindow>&)> Handler = ModalWindowHandlers[0];
		ModalWindowHandlers.RemoveAt(0);
		Handler(Window);
	}
	else
	{
		ReportProblem(FString::Printf(TEXT("Modal window \"%s\" opened with nothing to answer it; it was closed"),
			*Window->GetTitle().ToString()));
		Window->RequestDestroyWindow();
	}

	// The engine keeps ticking inside a modal window until it is gone; here the window's fate is known now.
	DestroyWindowsInQueue();
	// Reached after both branches: a handler that did not ask for the window to close would
	// otherwise leave it open.
	if (IsWindowOpen(*Window))
	{
		ReportProblem(FString::Printf(TEXT("Modal window \"%s\" was left open by its handler; it was destroyed"),
			*Window->GetTitle().ToString()));
		DestroyWindowImmediately(Window);
	}
}

void FSlateApplication::ReportProblem(const FString& Problem)
{
	UE_LOG(LogSlate, Error, TEXT("%s"), *Problem);
	Problems.Add(Problem);
}
