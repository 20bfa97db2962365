/*
 * Holds the orientation, thickness and colour of a dividing line and hands them back through
 * getters. Orientation and thickness are plain values, while the colour is an attribute that is
 * evaluated on every read.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** A line between groups of widgets. */
class SLATE_API SSeparator : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSeparator)
		: _SeparatorImage(nullptr)
		, _Orientation(Orient_Horizontal)
		, _Thickness(1.0f)
		, _ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
		{
		}
		SLATE_ARGUMENT(const FSlateBrush*, SeparatorImage)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(float, Thickness)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	EOrientation GetOrientation() const { return Orientation; }
	float GetThickness() const { return Thickness; }
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity.Get(); }

private:
	EOrientation Orientation = Orient_Horizontal;
	float Thickness = 1.0f;
	/* Kept as an attribute and not as a resolved colour, so a bound delegate may give a different
	   answer on each GetColorAndOpacity call. */
	TAttribute<FSlateColor> ColorAndOpacity;
};
