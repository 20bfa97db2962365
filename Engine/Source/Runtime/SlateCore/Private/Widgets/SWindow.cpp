/*
 * Holds a window's settings, geometry and content, and passes closing and activation on to the
 * application. Those calls hand over a shared reference to the window, so it must already be owned
 * by one. Without an initialized application the requests to close or activate do nothing there.
 */
#include "Widgets/SWindow.h"

#include "Application/SlateApplicationBase.h"

SWindow::SWindow() = default;

SWindow::~SWindow() = default;

void SWindow::Construct(const FArguments& InArgs)
{
	Type = InArgs._Type;
	Title = InArgs._Title;
	ClientSize = InArgs._ClientSize;
	ScreenPosition = InArgs._ScreenPosition;
	AutoCenterRule = InArgs._AutoCenter;
	bHasMaximizeButton = InArgs._SupportsMaximize;
	bHasMinimizeButton = InArgs._SupportsMinimize;
	SizingRule = InArgs._SizingRule;
	bCreateTitleBar = InArgs._CreateTitleBar;
	bHasCloseButton = InArgs._HasCloseButton;
	bIsTopmostWindow = InArgs._IsTopmostWindow;
	SizeLimits.MinWidth = InArgs._MinWidth;
	SizeLimits.MinHeight = InArgs._MinHeight;
	SizeLimits.MaxWidth = InArgs._MaxWidth;
	SizeLimits.MaxHeight = InArgs._MaxHeight;
	// The geometry is built from copies of position and size, so it has to come after both are
	// set, and Resize() must rebuild it.
	SetCachedGeometry(FGeometry(ScreenPosition, ClientSize));
	SetContent(InArgs._Content.Widget);
}

void SWindow::Resize(FVector2D NewClientSize)
{
	ClientSize = NewClientSize;
	SetCachedGeometry(FGeometry(ScreenPosition, ClientSize));
}

void SWindow::SetContent(TSharedRef<SWidget> InContent)
{
	ChildSlot[InContent];
}

void SWindow::RequestDestroyWindow()
{
	const TSharedRef<SWindow> This = StaticCastSharedRef<SWindow>(AsShared());
	// A bound override replaces the request entirely: nothing is queued here, so the window stays
	// open unless the override closes it.
	if (RequestDestroyWindowOverride.IsBound())
	{
		RequestDestroyWindowOverride.Execute(This);
		return;
	}
	if (FSlateApplicationBase::IsInitialized())
	{
		FSlateApplicationBase::Get().RequestDestroyWindow(This);
	}
}

void SWindow::DestroyWindowImmediately()
{
	if (FSlateApplicationBase::IsInitialized())
	{
		FSlateApplicationBase::Get().DestroyWindowImmediately(StaticCastSharedRef<SWindow>(AsShared()));
	}
}

void SWindow::BringToFront(bool bForce)
{
	// Counts every call, including those on a window that is not open and so is not activated.
	++BringToFrontCount;
	if (bIsOpen && FSlateApplicationBase::IsInitialized())
	{
		FSlateApplicationBase::Get().ActivateWindow(StaticCastSharedRef<SWindow>(AsShared()));
	}
}

void SWindow::FlashWindow()
{
	++FlashCount;
}

void SWindow::NotifyWindowBeingDestroyed()
{
	// This local reference keeps the window alive while the handlers run, even if one of them
	// drops the last other reference. The single delegate runs before the event's listeners.
	const TSharedRef<SWindow> This = StaticCastSharedRef<SWindow>(AsShared());
	OnWindowClosed.ExecuteIfBound(This);
	WindowClosedEvent.Broadcast(This);
}
