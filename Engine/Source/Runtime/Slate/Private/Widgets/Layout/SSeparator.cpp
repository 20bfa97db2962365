/*
 * Copies the separator's orientation, thickness and colour from its arguments.
 */
#include "Widgets/Layout/SSeparator.h"

void SSeparator::Construct(const FArguments& InArgs)
{
	Orientation = InArgs._Orientation;
	Thickness = InArgs._Thickness;
	ColorAndOpacity = InArgs._ColorAndOpacity;
}
