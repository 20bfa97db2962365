/*
 * Packs a widget's visibility into a byte of flags, wrapped in a struct so that callers can use
 * just the named values. The queries each test one flag, while equality compares the whole byte.
 */
#pragma once

#include "CoreMinimal.h"

/** Whether a widget is shown and whether it (or its children) can be clicked. */
struct SLATECORE_API EVisibility
{
	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;
	static const EVisibility All;

	EVisibility() : Value(VIS_Visible) {}

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

	/* Hidden and Collapsed both fail this test; they differ only in the hidden flag. */
	bool IsVisible() const { return (uint8(Value) & VISPRIVATE_Visible) != 0; }
	bool AreChildrenHitTestVisible() const { return (uint8(Value) & VISPRIVATE_ChildrenHitTestVisible) != 0; }
	bool IsHitTestVisible() const { return (uint8(Value) & VISPRIVATE_SelfHitTestVisible) != 0; }

	FString ToString() const;

private:
	enum EPrivateFlags : uint8
	{
		VISPRIVATE_Visible = 0x1 << 0,
		VISPRIVATE_Hidden = 0x1 << 1,
		VISPRIVATE_SelfHitTestVisible = 0x1 << 2,
		VISPRIVATE_ChildrenHitTestVisible = 0x1 << 3,
	};

	enum EPrivateValue : uint8
	{
		/* The flags add up to 1 + 4 + 8 = 13 here, against 9 for VIS_SelfHitTestInvisible, which
		   drops the widget's own hit testing but keeps that of its children. */
		VIS_Visible = VISPRIVATE_Visible | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_Collapsed = 0,
		VIS_Hidden = VISPRIVATE_Hidden,
		VIS_HitTestInvisible = VISPRIVATE_Visible,
		VIS_SelfHitTestInvisible = VISPRIVATE_Visible | VISPRIVATE_ChildrenHitTestVisible,
		/* Gives 15, so it is not equal to VIS_Visible although the three queries answer alike. */
		VIS_All =
			VISPRIVATE_Visible | VISPRIVATE_Hidden | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
	};

	explicit EVisibility(EPrivateValue InValue) : Value(InValue) {}

	EPrivateValue Value;
};
