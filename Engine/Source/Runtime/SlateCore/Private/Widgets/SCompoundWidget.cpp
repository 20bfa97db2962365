/*
 * Sets up a widget with one child slot, which is owned by the widget itself, and a white colour.
 */
#include "Widgets/SCompoundWidget.h"

FSingleWidgetChildrenWithBasicLayoutSlot::FSingleWidgetChildrenWithBasicLayoutSlot(SWidget* InOwner)
	: FChildren(InOwner)
{
	SetOwner(InOwner);
}

SCompoundWidget::SCompoundWidget()
	: ChildSlot(this)
	, ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
	, ForegroundColor(FSlateColor::UseForeground())
{
}
