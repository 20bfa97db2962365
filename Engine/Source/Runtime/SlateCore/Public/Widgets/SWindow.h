/*
 * Keeps a window as state: its title and content, its size and limits, the buttons it is declared
 * with, and its place among parent and child windows. Callers declare it, then change it through
 * setters or ask it to close. The application base is a friend because the parent link, the child
 * list and the open flag have no public setter. Closing can be observed through a single handler
 * and through an event that takes many.
 */
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/* The delegate signatures below name the window before its class is defined. */
class SWindow;

DECLARE_DELEGATE_OneParam(FOnWindowClosed, const TSharedRef<SWindow>&);
/* Multicast, so several listeners can watch the same window without displacing each other, unlike
   FOnWindowClosed, which holds one handler. */
DECLARE_MULTICAST_DELEGATE_OneParam(FOnWindowClosedEvent, const TSharedRef<SWindow>&);
DECLARE_DELEGATE_OneParam(FRequestDestroyWindowOverride, const TSharedRef<SWindow>&);

enum class ESizingRule : uint8
{
	FixedSize,
	Autosized,
	UserSized,
};

enum class EAutoCenter : uint8
{
	None,
	PrimaryWorkArea,
	PreferredWorkArea,
};

enum class EWindowType : uint8
{
	Normal,
	Menu,
	ToolTip,
	Notification,
	CursorDecorator,
	GameWindow,
};

/** The size limits a user can resize a window to. */
struct FWindowSizeLimits
{
	const TOptional<float>& GetMinWidth() const { return MinWidth; }
	const TOptional<float>& GetMinHeight() const { return MinHeight; }
	const TOptional<float>& GetMaxWidth() const { return MaxWidth; }
	const TOptional<float>& GetMaxHeight() const { return MaxHeight; }

	/* Each limit is set or unset on its own, and unset differs from 0: a window may have a minimum
	   width and no other bound. */
	TOptional<float> MinWidth;
	TOptional<float> MinHeight;
	TOptional<float> MaxWidth;
	TOptional<float> MaxHeight;
};

/**
 * A window. It opens when added to the application (FSlateApplication::AddWindow and friends); a close request runs
 * the close override when one is set, otherwise the application closes the window on its next tick, fires the closed
 * event and lets go of the content.
 */
class SLATECORE_API SWindow : public SCompoundWidget
{
public:
	/* Several of these defaults also appear as initialisers on the private members, such as
	   UserSized and PreferredWorkArea. Change both together, or a window will differ before and
	   after its arguments are applied. */
	SLATE_BEGIN_ARGS(SWindow)
		: _Type(EWindowType::Normal)
		, _ClientSize(FVector2D(0.0, 0.0))
		, _ScreenPosition(FVector2D(0.0, 0.0))
		, _AutoCenter(EAutoCenter::PreferredWorkArea)
		, _SupportsMaximize(true)
		, _SupportsMinimize(true)
		, _IsInitiallyMaximized(false)
		, _SizingRule(ESizingRule::UserSized)
		, _CreateTitleBar(true)
		, _HasCloseButton(true)
		, _IsTopmostWindow(false)
		, _FocusWhenFirstShown(true)
		, _UseOSWindowBorder(false)
		{
		}
		SLATE_ARGUMENT(EWindowType, Type)
		SLATE_ATTRIBUTE(FText, Title)
		SLATE_ARGUMENT(FVector2D, ClientSize)
		SLATE_ARGUMENT(FVector2D, ScreenPosition)
		SLATE_ARGUMENT(EAutoCenter, AutoCenter)
		SLATE_ARGUMENT(bool, SupportsMaximize)
		SLATE_ARGUMENT(bool, SupportsMinimize)
		SLATE_ARGUMENT(bool, IsInitiallyMaximized)
		SLATE_ARGUMENT(ESizingRule, SizingRule)
		SLATE_ARGUMENT(bool, CreateTitleBar)
		SLATE_ARGUMENT(bool, HasCloseButton)
		SLATE_ARGUMENT(bool, IsTopmostWindow)
		SLATE_ARGUMENT(bool, FocusWhenFirstShown)
		SLATE_ARGUMENT(bool, UseOSWindowBorder)
		SLATE_ARGUMENT(TOptional<float>, MinWidth)
		SLATE_ARGUMENT(TOptional<float>, MinHeight)
		SLATE_ARGUMENT(TOptional<float>, MaxWidth)
		SLATE_ARGUMENT(TOptional<float>, MaxHeight)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	SWindow();
	virtual ~SWindow() override;

	void Construct(const FArguments& InArgs);

	/* An unset title reads as empty text; a bound one is evaluated on this call. */
	FText GetTitle() const { return Title.Get(FText::GetEmpty()); }
	/* Assigning plain text replaces a binding given in the declaration, so the title stops
	   following its source. */
	void SetTitle(const FText& InTitle) { Title = InTitle; }

	FVector2D GetClientSizeInScreen() const { return ClientSize; }
	/* Gives the same value as GetClientSizeInScreen: no border or title bar is added to the size. */
	FVector2D GetSizeInScreen() const { return ClientSize; }
	void Resize(FVector2D NewClientSize);
	const FVector2D& GetInitialDesiredPositionInScreen() const { return ScreenPosition; }
	const FWindowSizeLimits& GetSizeLimits() const { return SizeLimits; }
	ESizingRule GetSizingRule() const { return SizingRule; }
	EAutoCenter GetAutoCenterRule() const { return AutoCenterRule; }
	/* Hides SWidget::GetType, which is not virtual and returns the widget's class name. The static
	   type of the caller decides: through an SWindow this is the window type, through an SWidget
	   it is the FName. */
	EWindowType GetType() const { return Type; }
	bool HasMaximizeBox() const { return bHasMaximizeButton; }
	bool HasMinimizeBox() const { return bHasMinimizeButton; }
	bool HasCloseBox() const { return bHasCloseButton; }
	bool HasTitleBar() const { return bCreateTitleBar; }
	bool IsTopmostWindow() const { return bIsTopmostWindow; }

	void SetContent(TSharedRef<SWidget> InContent);
	TSharedRef<const SWidget> GetContent() const { return ChildSlot.GetWidget(); }

	/** A close request (the title bar's close button, RequestDestroyWindow) calls this instead of closing. */
	void SetRequestDestroyWindowOverride(const FRequestDestroyWindowOverride& InDelegate)
	{
		/* One override is held at a time, so a later call replaces the earlier one. */
		RequestDestroyWindowOverride = InDelegate;
	}
	void SetOnWindowClosed(const FOnWindowClosed& InDelegate) { OnWindowClosed = InDelegate; }
	/* Returns the live event by reference, so that listeners can add and remove their own
	   bindings. */
	FOnWindowClosedEvent& GetOnWindowClosedEvent() { return WindowClosedEvent; }

	/** Asks the window to close: the close override decides when one is set. */
	void RequestDestroyWindow();
	void DestroyWindowImmediately();

	void BringToFront(bool bForce = false);
	void FlashWindow();
	/* Changes this flag alone. The Visibility attribute inherited from SWidget is separate, so
	   GetVisibility does not follow ShowWindow or HideWindow. */
	void ShowWindow() { bIsVisible = true; }
	void HideWindow() { bIsVisible = false; }
	bool IsVisible() const { return bIsVisible; }

	bool IsModalWindow() const { return bIsModalWindow; }
	/* There is no public call that clears the flag again. */
	void SetAsModalWindow() { bIsModalWindow = true; }
	/* Null for a window without a parent and also once the parent has been destroyed. This link is
	   separate from GetParentWidget, which follows the widget tree. */
	TSharedPtr<SWindow> GetParentWindow() const { return ParentWindowPtr.Pin(); }
	const TArray<TSharedRef<SWindow>>& GetChildWindows() const { return ChildWindows; }

	/** Stand-in: how often the window was brought to the front or flashed, as the user would have seen it. */
	int32 GetBringToFrontCount() const { return BringToFrontCount; }
	int32 GetFlashCount() const { return FlashCount; }

private:
	friend class FSlateApplicationBase;

	void NotifyWindowBeingDestroyed();

	TAttribute<FText> Title;
	EWindowType Type = EWindowType::Normal;
	FVector2D ClientSize;
	FVector2D ScreenPosition;
	FWindowSizeLimits SizeLimits;
	ESizingRule SizingRule = ESizingRule::UserSized;
	EAutoCenter AutoCenterRule = EAutoCenter::PreferredWorkArea;
	bool bHasMaximizeButton = true;
	bool bHasMinimizeButton = true;
	bool bHasCloseButton = true;
	bool bCreateTitleBar = true;
	bool bIsTopmostWindow = false;
	bool bIsVisible = true;
	bool bIsModalWindow = false;
	/* Starts false while bIsVisible starts true, so IsVisible can answer true for a window that
	   has not been opened yet. */
	bool bIsOpen = false;

	/* Weak upwards and strong downwards: a parent keeps its children alive, and a strong link back
	   would form a cycle that never frees either window. */
	TWeakPtr<SWindow> ParentWindowPtr;
	TArray<TSharedRef<SWindow>> ChildWindows;

	FRequestDestroyWindowOverride RequestDestroyWindowOverride;
	FOnWindowClosed OnWindowClosed;
	FOnWindowClosedEvent WindowClosedEvent;

	int32 BringToFrontCount = 0;
	int32 FlashCount = 0;
};
