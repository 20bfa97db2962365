/*
 * Declares a container for one child with a brush and a background colour behind it. The child,
 * its padding and its alignment live in the inherited ChildSlot, while the brush and the
 * background colour are attributes of the border. Setters replace these values after Construct,
 * and getters evaluate the attributes when called.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** One child drawn over a brush in a background colour. */
class SLATE_API SBorder : public SCompoundWidget
{
public:
	/* BorderImage has no default here: it stays unset, which Construct detects to choose the core
	   style's "Border" brush. */
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(2.0f))
		, _ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
		, _BorderBackgroundColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
		, _ForegroundColor(FSlateColor::UseForeground())
		, _ShowEffectWhenDisabled(true)
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
		SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ATTRIBUTE(bool, ShowEffectWhenDisabled)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* The slot holds one widget, so this replaces the earlier content and leaves padding and
	   alignment as they were. */
	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void ClearContent() { ChildSlot.DetachWidget(); }

	void SetBorderImage(TAttribute<const FSlateBrush*> InBorderImage) { BorderImage = MoveTemp(InBorderImage); }
	/* Replaces the attribute as a whole, including any binding it had. */
	void SetBorderBackgroundColor(TAttribute<FSlateColor> InColorAndOpacity)
	{
		BorderBackgroundColor = MoveTemp(InColorAndOpacity);
	}
	void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.SetPadding(MoveTemp(InPadding)); }
	void SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
	void SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }

	/** Stand-in: the brush and background colour as they read now. */
	const FSlateBrush* GetBorderImage() const { return BorderImage.Get(nullptr); }
	/* A bound colour is worked out on each call, so two reads can differ. */
	FSlateColor GetBorderBackgroundColor() const { return BorderBackgroundColor.Get(); }

private:
	/* The brush is not owned and must stay alive while the border refers to it. */
	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
};
