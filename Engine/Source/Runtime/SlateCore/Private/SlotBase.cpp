/*
 * Keeps a slot's widget and that widget's parent pointer in step. Changes of content or owner
 * first unlink the old pair, then store the new value, then link again. An empty slot holds the
 * shared null widget rather than a null reference.
 */
#include "SlotBase.h"

#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

FSlotBase::FSlotBase() : Widget(SNullWidget::NullWidget)
{
}

FSlotBase::FSlotBase(SWidget* InOwner) : OwnerWidget(InOwner), Widget(SNullWidget::NullWidget)
{
}

// A copied slot is a declaration again: it has content but no owner until a panel takes it.
FSlotBase::FSlotBase(const FSlotBase& Other) : Widget(Other.Widget)
{
}

FSlotBase& FSlotBase::operator=(const FSlotBase& Other)
{
	if (this != &Other)
	{
		AttachWidget(Other.Widget);
	}
	return *this;
}

FSlotBase::~FSlotBase()
{
	UnlinkParent();
}

void FSlotBase::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	UnlinkParent();
	Widget = InWidget;
	LinkParent();
}

TSharedRef<SWidget> FSlotBase::DetachWidget()
{
	UnlinkParent();
	TSharedRef<SWidget> Detached = Widget;
	Widget = SNullWidget::NullWidget;
	return Detached;
}

void FSlotBase::SetOwner(SWidget* InOwner)
{
	UnlinkParent();
	OwnerWidget = InOwner;
	LinkParent();
}

void FSlotBase::LinkParent()
{
	// The null widget is shared between slots, so it takes no parent. An owner still under
	// construction has no shared reference yet, so AsShared could not be used; linking then waits
	// for a later SetOwner or AttachWidget.
	if (OwnerWidget == nullptr || Widget == SNullWidget::NullWidget || !OwnerWidget->DoesSharedInstanceExist())
	{
		return;
	}
	Widget->AssignParentWidget(OwnerWidget->AsShared());
}

void FSlotBase::UnlinkParent()
{
	if (OwnerWidget != nullptr && Widget != SNullWidget::NullWidget)
	{
		Widget->ConditionallyDetatchParentWidget(OwnerWidget);
	}
}
