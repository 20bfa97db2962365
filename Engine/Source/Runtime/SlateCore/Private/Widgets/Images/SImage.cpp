/*
 * Copies the declared image, tint and size override into the widget.
 */
#include "Widgets/Images/SImage.h"

void SImage::Construct(const FArguments& InArgs)
{
	Image = InArgs._Image;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	DesiredSizeOverride = InArgs._DesiredSizeOverride;
}
