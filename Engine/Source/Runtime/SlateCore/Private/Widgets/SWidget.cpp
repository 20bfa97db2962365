/*
 * Holds the state shared by widgets: the parent link, visibility, enabled state, tooltip, metadata
 * and active timers. The parent is held weakly, and the hierarchy queries climb that link from the
 * widget to the root. Timers are kept on the widget and also announced to the application when
 * there is one.
 */
#include "Widgets/SWidget.h"

#include "Application/SlateApplicationBase.h"
#include "Types/TagMetaData.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

SWidget::SWidget() : Visibility(EVisibility::Visible), EnabledState(true)
{
}

SWidget::~SWidget() = default;

void SWidget::AssignParentWidget(TSharedPtr<SWidget> InParent)
{
	ParentWidgetPtr = InParent;
}

// Clears the parent only if it is still the expected one, so a panel letting go of a widget that
// has since moved elsewhere does not break the new link. Returns whether the link was cleared.
bool SWidget::ConditionallyDetatchParentWidget(SWidget* InExpectedParent)
{
	if (ParentWidgetPtr.Pin().Get() != InExpectedParent)
	{
		return false;
	}
	ParentWidgetPtr.Reset();
	return true;
}

FString SWidget::GetReadableLocation() const
{
	return FString::Printf(TEXT("%s(%d)"), *CreatedInFile, CreatedOnLine);
}

FName SWidget::GetTag() const
{
	const TSharedPtr<FTagMetaData> TagMetaData = GetMetaData<FTagMetaData>();
	return TagMetaData.IsValid() ? TagMetaData->Tag : FName();
}

void SWidget::SetVisibility(TAttribute<EVisibility> InVisibility)
{
	Visibility = MoveTemp(InVisibility);
}

void SWidget::SetEnabled(TAttribute<bool> InEnabledState)
{
	EnabledState = MoveTemp(InEnabledState);
}

bool SWidget::IsEnabledInHierarchy() const
{
	// The walk starts at the widget itself and ends where no live parent is left; one disabled
	// ancestor is enough to make an enabled button count as disabled.
	for (const SWidget* Widget = this; Widget != nullptr; Widget = Widget->ParentWidgetPtr.Pin().Get())
	{
		if (!Widget->IsEnabled())
		{
			return false;
		}
	}
	return true;
}

bool SWidget::IsVisibleInHierarchy() const
{
	for (const SWidget* Widget = this; Widget != nullptr; Widget = Widget->ParentWidgetPtr.Pin().Get())
	{
		if (!Widget->GetVisibility().IsVisible())
		{
			return false;
		}
	}
	return true;
}

void SWidget::SetToolTipText(const TAttribute<FText>& InToolTipText)
{
	ToolTipText = InToolTipText;
}

void SWidget::SetToolTipText(const FText& InToolTipText)
{
	ToolTipText = InToolTipText;
}

TSharedRef<FActiveTimerHandle> SWidget::RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction)
{
	// The first run is one period away: at time 10.0 with a period of 0.5 it is due at 10.5.
	// Without an application the clock counts as 0.
	const double Now = FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().GetCurrentTime() : 0.0;
	TSharedRef<FActiveTimerHandle> Handle =
		MakeShared<FActiveTimerHandle>(TickPeriod, MoveTemp(TickFunction), Now + TickPeriod);
	ActiveTimers.Add(Handle);
	if (FSlateApplicationBase::IsInitialized())
	{
		// AsShared() needs the widget to be owned by a shared reference already, so with a running
		// application this cannot be called from a constructor.
		FSlateApplicationBase::Get().RegisterActiveTimer(AsShared(), Handle);
	}
	return Handle;
}

void SWidget::UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle)
{
	ActiveTimers.Remove(ActiveTimerHandle);
}

void SWidget::Invalidate(EInvalidateWidgetReason InvalidateReason)
{
	++InvalidateCount;
}

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& NamedArgs)
{
	Visibility = NamedArgs._Visibility;
	EnabledState = NamedArgs._IsEnabled;
	ToolTipText = NamedArgs._ToolTipText;
	// Metadata is appended, so entries added before construction survive, whereas the attributes
	// above are replaced.
	MetaData.Append(NamedArgs.MetaData);
}

void SWidget::SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine)
{
	TypeOfWidget = FName(InType);
	CreatedInFile = FString(InFile);
	CreatedOnLine = OnLine;
}
