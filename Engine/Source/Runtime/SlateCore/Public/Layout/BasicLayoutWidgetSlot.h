/*
 * Gives panel slots their chained padding and alignment settings. Each mixin takes the final slot
 * type as its template argument and returns that type from its setters, so a chain can go on with
 * calls from the other mixin or from the slot itself. The basic slot joins both mixins to the slot
 * base.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "SlotBase.h"
#include "Types/SlateEnums.h"

/** Padding(...) on a slot, in the engine's four spellings. */
template <typename MixedIntoType>
class TPaddingWidgetSlotMixin
{
public:
	TPaddingWidgetSlotMixin() = default;
	explicit TPaddingWidgetSlotMixin(const FMargin& InPadding) : SlotPadding(InPadding) {}

	/* The other spellings end here. The cast is valid only because MixedIntoType derives from this
	   mixin, so a slot must pass its own type as the argument. */
	MixedIntoType& Padding(TAttribute<FMargin> InPadding)
	{
		SlotPadding = MoveTemp(InPadding);
		return static_cast<MixedIntoType&>(*this);
	}
	MixedIntoType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
	/* Padding(8, 2) gives 8 left and right, 2 top and bottom. */
	MixedIntoType& Padding(float Horizontal, float Vertical)
	{
		return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical)));
	}
	MixedIntoType& Padding(float Left, float Top, float Right, float Bottom)
	{
		return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
	}

	void SetPadding(TAttribute<FMargin> InPadding) { SlotPadding = MoveTemp(InPadding); }
	/* With bound padding this runs the getter, and the returned reference sees the new value after
	   a later call; copy it to compare old with new. */
	const FMargin& GetPadding() const { return SlotPadding.Get(); }

protected:
	TAttribute<FMargin> SlotPadding = FMargin(0.0f);
};

/** HAlign(...) and VAlign(...) on a slot. */
template <typename MixedIntoType>
class TAlignmentWidgetSlotMixin
{
public:
	TAlignmentWidgetSlotMixin() = default;
	TAlignmentWidgetSlotMixin(EHorizontalAlignment InHAlign, EVerticalAlignment InVAlign)
		: HAlignment(InHAlign), VAlignment(InVAlign)
	{
	}

	MixedIntoType& HAlign(EHorizontalAlignment InHAlignment)
	{
		HAlignment = InHAlignment;
		return static_cast<MixedIntoType&>(*this);
	}
	MixedIntoType& VAlign(EVerticalAlignment InVAlignment)
	{
		VAlignment = InVAlignment;
		return static_cast<MixedIntoType&>(*this);
	}

	void SetHorizontalAlignment(EHorizontalAlignment InHAlignment) { HAlignment = InHAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVAlignment) { VAlignment = InVAlignment; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

protected:
	/* A slot that sets no alignment fills the space on both axes. */
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
};

/** A slot with padding and alignment, the kind most panels use. */
template <typename SlotType>
class TBasicLayoutWidgetSlot : public TSlotBase<SlotType>,
							   public TPaddingWidgetSlotMixin<SlotType>,
							   public TAlignmentWidgetSlotMixin<SlotType>
{
public:
	TBasicLayoutWidgetSlot() = default;
	/* Sets the alignment only; padding keeps its zero default. */
	TBasicLayoutWidgetSlot(EHorizontalAlignment InHAlign, EVerticalAlignment InVAlign)
		: TAlignmentWidgetSlotMixin<SlotType>(InHAlign, InVAlign)
	{
	}
};
