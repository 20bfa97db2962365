/*
 * Copies the bar's percentage and fill colour attributes from the arguments.
 */
#include "Widgets/Notifications/SProgressBar.h"

void SProgressBar::Construct(const FArguments& InArgs)
{
	Percent = InArgs._Percent;
	FillColorAndOpacity = InArgs._FillColorAndOpacity;
}
