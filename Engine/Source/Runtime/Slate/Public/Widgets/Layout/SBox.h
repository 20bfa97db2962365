/*
 * Declares a container for one child whose size can be overridden or limited. Padding and
 * alignment go to the child slot, while the six sizes are separate attributes of the box, each
 * with its own setter and getter. The box only stores these sizes here; it computes no layout from
 * them.
 */
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** One child, with padding, alignment and size overrides. */
class SLATE_API SBox : public SCompoundWidget
{
public:
	/* Only alignment and padding have defaults. The sizes are left unset, which differs from a
	   size of 0. */
	SLATE_BEGIN_ARGS(SBox)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(0.0f))
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* Replaces the child only; the slot keeps its padding and alignment. */
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
	void SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }
	void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.SetPadding(MoveTemp(InPadding)); }
	/* Overwrites the whole attribute: a fixed 200 replaces an earlier binding, and a default
	   FOptionalSize removes the override. */
	void SetWidthOverride(TAttribute<FOptionalSize> InWidthOverride) { WidthOverride = MoveTemp(InWidthOverride); }
	void SetHeightOverride(TAttribute<FOptionalSize> InHeightOverride) { HeightOverride = MoveTemp(InHeightOverride); }
	/* Stored without comparing it with the maximum, so the order in which the two are set does not
	   matter. */
	void SetMinDesiredWidth(TAttribute<FOptionalSize> InMinDesiredWidth)
	{
		MinDesiredWidth = MoveTemp(InMinDesiredWidth);
	}
	void SetMinDesiredHeight(TAttribute<FOptionalSize> InMinDesiredHeight)
	{
		MinDesiredHeight = MoveTemp(InMinDesiredHeight);
	}
	void SetMaxDesiredWidth(TAttribute<FOptionalSize> InMaxDesiredWidth)
	{
		MaxDesiredWidth = MoveTemp(InMaxDesiredWidth);
	}
	void SetMaxDesiredHeight(TAttribute<FOptionalSize> InMaxDesiredHeight)
	{
		MaxDesiredHeight = MoveTemp(InMaxDesiredHeight);
	}

	/** Stand-in: the size overrides as they read now. */
	FOptionalSize GetWidthOverride() const { return WidthOverride.Get(); }
	/* An attribute that was never set yields a default FOptionalSize, meaning no override; check
	   IsSet on the result before using it as a number. */
	FOptionalSize GetHeightOverride() const { return HeightOverride.Get(); }
	FOptionalSize GetMinDesiredWidth() const { return MinDesiredWidth.Get(); }
	FOptionalSize GetMinDesiredHeight() const { return MinDesiredHeight.Get(); }
	FOptionalSize GetMaxDesiredWidth() const { return MaxDesiredWidth.Get(); }
	FOptionalSize GetMaxDesiredHeight() const { return MaxDesiredHeight.Get(); }

private:
	/* These may be bound, so read them through Get each time instead of caching the result. */
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
};
