#include "Widgets/Layout/SSeparator.h"

void SSeparator::Construct(const FArguments& InArgs)
{
	SeparatorImage = InArgs._SeparatorImage;
	Orientation = InArgs._Orientation;
	Thickness = InArgs._Thickness;
	ColorAndOpacity = InArgs._ColorAndOpacity;
}
