/*
 * Keeps the slots of a wrapping box together with the size attribute and the flag that say where
 * lines may end. Each slot carries its own line-breaking wishes, set by chained calls while the
 * slot is being declared. The width-named arguments are other spellings of the size-named ones and
 * end up in the same values.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Math/Vector2D.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Slots placed in lines that wrap at the box's width. */
class SLATE_API SWrapBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	public:
		using FSlotArguments = FSlot;

		// Returns the slot itself, like the other setters here, so that calls can be chained in a
		// declaration before the content is given in brackets.
		FSlot& FillEmptySpace(bool bInFillEmptySpace)
		{
			bSlotFillEmptySpace = bInFillEmptySpace;
			return *this;
		}
		FSlot& ForceNewLine(bool bInForceNewLine)
		{
			bSlotForceNewLine = bInForceNewLine;
			return *this;
		}
		FSlot& FillLineWhenSizeLessThan(TOptional<float> InFillLineWhenSizeLessThan)
		{
			SlotFillLineWhenSizeLessThan = InFillLineWhenSizeLessThan;
			return *this;
		}

		bool GetFillEmptySpace() const { return bSlotFillEmptySpace; }
		bool GetForceNewLine() const { return bSlotForceNewLine; }

	private:
		bool bSlotFillEmptySpace = false;
		bool bSlotForceNewLine = false;
		// Unset means that no limit was given, which differs from a limit of zero.
		TOptional<float> SlotFillLineWhenSizeLessThan;
	};

	static FSlot::FSlotArguments Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SWrapBox)
		: _PreferredSize(100.0f)
		, _HAlign(HAlign_Left)
		, _InnerSlotPadding(FVector2D(0.0, 0.0))
		, _UseAllottedSize(false)
		, _Orientation(Orient_Horizontal)
		{
		}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ATTRIBUTE(float, PreferredSize)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(FVector2D, InnerSlotPadding)
		SLATE_ARGUMENT(bool, UseAllottedSize)
		SLATE_ARGUMENT(EOrientation, Orientation)

		FArguments& PreferredWidth(TAttribute<float> InPreferredWidth)
		{
			// Forwards to PreferredSize, so both names write one argument; if a declaration uses
			// both, the later call wins.
			return PreferredSize(MoveTemp(InPreferredWidth));
		}
		FArguments& UseAllottedWidth(bool bInUseAllottedWidth)
		{
			return UseAllottedSize(bInUseAllottedWidth);
		}
	SLATE_END_ARGS()

	SWrapBox();

	void Construct(const FArguments& InArgs);

	virtual FChildren* GetChildren() override { return &Children; }

	using FScopedWidgetSlotArguments = TPanelChildren<FSlot>::FScopedWidgetSlotArguments;

	// clang-format off
	FScopedWidgetSlotArguments AddSlot() { return Children.InsertScoped<FSlot>(FSlot(), INDEX_NONE); }
	// Gives back the index the widget had, or INDEX_NONE when it is not a child. Index 0 is a
	// successful removal, so the result must not be tested as a bool.
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget); }
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }
	// Removing a slot moves the later ones down, so an index taken before RemoveSlot may name
	// another slot afterwards.
	FSlot& GetSlot(int32 SlotIndex) { return Children[SlotIndex]; }

	void SetUseAllottedSize(bool bInUseAllottedSize) { bUseAllottedSize = bInUseAllottedSize; }
	bool GetUseAllottedSize() const { return bUseAllottedSize; }
	float GetPreferredSize() const { return PreferredSize.Get(); }

private:
	TPanelChildren<FSlot> Children;
	// clang-format on
	TAttribute<float> PreferredSize;
	bool bUseAllottedSize = false;
};
