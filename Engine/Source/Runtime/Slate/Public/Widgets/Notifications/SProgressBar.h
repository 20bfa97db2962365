/*
 * Holds a progress fraction and a fill colour as attributes and evaluates them whenever they are
 * read. A caller may bind them once and let the bar follow, or push new values through the
 * setters.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

namespace EProgressBarFillType
{
	enum Type
	{
		LeftToRight,
		RightToLeft,
		FillFromCenter,
		TopToBottom,
		BottomToTop,
	};
}

/** A bar filled to a fraction; an unset fraction means "in progress, amount unknown". */
class SLATE_API SProgressBar : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SProgressBar)
		: _BarFillType(EProgressBarFillType::LeftToRight)
		, _FillColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
		{
		}
		SLATE_ARGUMENT(EProgressBarFillType::Type, BarFillType)
		SLATE_ATTRIBUTE(TOptional<float>, Percent)
		SLATE_ATTRIBUTE(FSlateColor, FillColorAndOpacity)
		SLATE_ATTRIBUTE(FVector2D, BorderPadding)
		SLATE_ARGUMENT(const FSlateBrush*, BackgroundImage)
		SLATE_ARGUMENT(const FSlateBrush*, FillImage)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* Replaces the whole attribute, so passing a plain value also ends an earlier binding. */
	void SetPercent(TAttribute<TOptional<float>> InPercent) { Percent = MoveTemp(InPercent); }
	void SetFillColorAndOpacity(TAttribute<FSlateColor> InFillColorAndOpacity)
	{
		FillColorAndOpacity = MoveTemp(InFillColorAndOpacity);
	}

	/** Stand-in: the fraction and colour as they read now. */
	TOptional<float> GetPercent() const { return Percent.Get(); }
	FSlateColor GetFillColorAndOpacity() const { return FillColorAndOpacity.Get(); }

private:
	/* Three cases must be kept apart: 0.0 is a known empty bar, 0.25 is a quarter, and an unset
	   optional is progress of unknown amount. Code that reads it must handle the unset case before
	   using the number. */
	TAttribute<TOptional<float>> Percent;
	TAttribute<FSlateColor> FillColorAndOpacity;
};
