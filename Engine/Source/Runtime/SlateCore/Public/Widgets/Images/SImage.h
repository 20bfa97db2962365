/*
 * Keeps a brush, a tint and an optional size as attributes, filled from the declaration or
 * replaced later through the setters. A getter evaluates its attribute at the call, so a bound
 * source decides the answer at that moment.
 */
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** Draws one brush. */
class SLATECORE_API SImage : public SLeafWidget
{
public:
	/* Opaque white is the neutral tint: multiplying by 1 in each channel leaves the brush's own
	   colours as they are. */
	SLATE_BEGIN_ARGS(SImage)
		: _ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
		{
		}
		SLATE_ATTRIBUTE(const FSlateBrush*, Image)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(TOptional<FVector2D>, DesiredSizeOverride)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetImage(TAttribute<const FSlateBrush*> InImage) { Image = MoveTemp(InImage); }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
	void SetDesiredSizeOverride(TAttribute<TOptional<FVector2D>> InDesiredSizeOverride)
	{
		DesiredSizeOverride = MoveTemp(InDesiredSizeOverride);
	}

	/** Stand-in: what the image shows now. */
	const FSlateBrush* GetImage() const { return Image.Get(nullptr); }
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity.Get(); }
	TOptional<FVector2D> GetDesiredSizeOverride() const { return DesiredSizeOverride.Get(); }

private:
	/* A bare pointer does not keep the brush alive, so its owner must outlast its use here. */
	TAttribute<const FSlateBrush*> Image;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<TOptional<FVector2D>> DesiredSizeOverride;
};
