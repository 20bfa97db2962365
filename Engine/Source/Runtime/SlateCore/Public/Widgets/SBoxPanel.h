/*
 * Stores the slots of rows and columns in one list typed to the base slot, while the horizontal
 * and vertical boxes supply the concrete slot type and the orientation. A declaration builds slots
 * with Slot() and Construct hands them to the list; later additions go through InsertNewSlot.
 * Reading a slot back casts it to the concrete type, so a box must hold slots of its own type.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** How a slot shares the length of its box: its content's size (Auto) or a share of what is left (Stretch). */
struct FSizeParam
{
	enum ESizeRule
	{
		SizeRule_Auto,
		SizeRule_Stretch,
	};

	// A slot that gets no sizing call stretches with a coefficient of 1. Coefficients weigh slots
	// against one another: 1 and 3 stand for a quarter and three quarters of what is left.
	ESizeRule SizeRule = SizeRule_Stretch;
	TAttribute<float> Value = 1.0f;
};

/** A row or column of slots. */
class SLATECORE_API SBoxPanel : public SPanel
{
public:
	/** What every slot of a box holds besides its padding and alignment. */
	class SLATECORE_API FSlot : public FSlotBase
	{
	public:
		FSizeParam::ESizeRule GetSizeRule() const { return SizeParam.SizeRule; }
		float GetSizeValue() const { return SizeParam.Value.Get(); }
		float GetMaxSize() const { return MaxSize.Get(); }

	protected:
		// Replaces rule and value together, as SetFillSize does, so the later call wins: a fill of
		// 2 followed by an auto size ends as Auto with 0, and the 2 is gone.
		void SetAutoSize() { SizeParam = FSizeParam{FSizeParam::SizeRule_Auto, 0.0f}; }
		void SetFillSize(TAttribute<float> StretchCoefficient)
		{
			SizeParam = FSizeParam{FSizeParam::SizeRule_Stretch, MoveTemp(StretchCoefficient)};
		}

		FSizeParam SizeParam;
		// Kept apart from SizeParam, so switching between auto and fill leaves the limit
		// untouched.
		TAttribute<float> MaxSize = 0.0f;
	};

	// SlotType is the concrete slot itself, handed to the mixins so that their setters can return
	// it and a chain can go on with calls such as AutoWidth.
	template <typename SlotType>
	class TSlot : public TSlotBase<SlotType, FSlot>,
				  public TPaddingWidgetSlotMixin<SlotType>,
				  public TAlignmentWidgetSlotMixin<SlotType>
	{
	public:
		using FSlotArguments = SlotType;
	};

	virtual FChildren* GetChildren() override { return &Children; }

	void ClearChildren() { Children.Empty(); }
	/** Removes the slot holding SlotWidget; returns its index or INDEX_NONE. */
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget); }
	int32 NumSlots() const { return Children.Num(); }

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Children(this), Orientation(InOrientation) {}

	template <typename SlotType>
	typename TPanelChildren<SlotType>::FScopedWidgetSlotArguments InsertNewSlot(int32 Index)
	{
		// The caller names the concrete type because the list knows just the base FSlot;
		// GetSlotOfType relies on this type being the one it later casts to.
		return Children.template InsertScoped<SlotType>(SlotType(), Index);
	}

	template <typename SlotType>
	SlotType& GetSlotOfType(int32 SlotIndex)
	{
		// This cast is not checked at run time. It holds because each box inserts and reads back
		// with its own FSlot; a box that mixed slot types would get undefined behaviour here.
		return static_cast<SlotType&>(Children[SlotIndex]);
	}

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

class SLATECORE_API SHorizontalBox : public SBoxPanel
{
public:
	// Hides the base FSlot, so inside this box the plain name means the row's slot. Its setters
	// return the slot by reference to allow chaining.
	class FSlot : public SBoxPanel::TSlot<FSlot>
	{
	public:
		FSlot& AutoWidth()
		{
			SetAutoSize();
			return *this;
		}
		FSlot& FillWidth(TAttribute<float> StretchCoefficient)
		{
			SetFillSize(MoveTemp(StretchCoefficient));
			return *this;
		}
		FSlot& MaxWidth(TAttribute<float> InMaxWidth)
		{
			MaxSize = MoveTemp(InMaxWidth);
			return *this;
		}
	};

	// FSlotArguments is the slot type itself, so this yields a free slot that belongs to no box
	// until it is added.
	static FSlot::FSlotArguments Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SHorizontalBox)
		{
		}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}

	void Construct(const FArguments& InArgs) { Children.AddSlots(InArgs._Slots); }

	using FScopedWidgetSlotArguments = TPanelChildren<FSlot>::FScopedWidgetSlotArguments;

	// clang-format off
	FScopedWidgetSlotArguments AddSlot() { return InsertNewSlot<FSlot>(INDEX_NONE); }
	FScopedWidgetSlotArguments InsertSlot(int32 Index = INDEX_NONE) { return InsertNewSlot<FSlot>(Index); }
	FSlot& GetSlot(int32 SlotIndex) { return GetSlotOfType<FSlot>(SlotIndex); }
};
// clang-format on

class SLATECORE_API SVerticalBox : public SBoxPanel
{
public:
	// Mirrors the row's slot under height names. Both write the same base fields, so the
	// orientation of the box decides which direction a size applies to.
	class FSlot : public SBoxPanel::TSlot<FSlot>
	{
	public:
		FSlot& AutoHeight()
		{
			SetAutoSize();
			return *this;
		}
		FSlot& FillHeight(TAttribute<float> StretchCoefficient)
		{
			SetFillSize(MoveTemp(StretchCoefficient));
			return *this;
		}
		FSlot& MaxHeight(TAttribute<float> InMaxHeight)
		{
			MaxSize = MoveTemp(InMaxHeight);
			return *this;
		}
	};

	static FSlot::FSlotArguments Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SVerticalBox)
		{
		}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}

	void Construct(const FArguments& InArgs) { Children.AddSlots(InArgs._Slots); }

	using FScopedWidgetSlotArguments = TPanelChildren<FSlot>::FScopedWidgetSlotArguments;

	// clang-format off
	FScopedWidgetSlotArguments AddSlot() { return InsertNewSlot<FSlot>(INDEX_NONE); }
	FScopedWidgetSlotArguments InsertSlot(int32 Index = INDEX_NONE) { return InsertNewSlot<FSlot>(Index); }
	FSlot& GetSlot(int32 SlotIndex) { return GetSlotOfType<FSlot>(SlotIndex); }
};
// clang-format on
