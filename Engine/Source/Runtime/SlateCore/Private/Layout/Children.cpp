/*
 * Fails the check for any index, since there is no child to return.
 */
#include "Layout/Children.h"

#include "Widgets/SNullWidget.h"

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 Index)
{
	checkf(false, TEXT("A widget without children was asked for child %d"), Index);
	return SNullWidget::NullWidget;
}
