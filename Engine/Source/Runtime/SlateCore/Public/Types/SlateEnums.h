/*
 * Supplies the shared vocabulary of widgets: alignments, orientation, the causes of selections and
 * text commits, and policies for scrolling, timers and clicks. The text delegates use the same
 * commit reasons.
 */
#pragma once

#include "CoreMinimal.h"

enum EHorizontalAlignment : int
{
	/* Zero, so an alignment argument left to the empty initialiser of SLATE_ARGUMENT means fill. */
	HAlign_Fill = 0,
	HAlign_Left = 1,
	HAlign_Center = 2,
	HAlign_Right = 3,
};

enum EVerticalAlignment : int
{
	VAlign_Fill = 0,
	VAlign_Top = 1,
	VAlign_Center = 2,
	VAlign_Bottom = 3,
};

enum EOrientation : int
{
	Orient_Horizontal,
	Orient_Vertical,
};

namespace ESelectInfo
{
	enum Type
	{
		OnKeyPress,
		OnNavigation,
		OnMouseClick,
		Direct,
	};
}

namespace ETextCommit
{
	enum Type
	{
		Default,
		OnEnter,
		OnUserMovedFocus,
		OnCleared,
	};
}

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);
/* The second text is a non-const reference, so the handler can write to it as well as return a
   bool. */
DECLARE_DELEGATE_RetVal_TwoParams(bool, FOnVerifyTextChanged, const FText&, FText&);

namespace ETextJustify
{
	enum Type
	{
		Left,
		Center,
		Right,
	};
}

enum class ETextOverflowPolicy : uint8
{
	Clip,
	Ellipsis,
};

enum class EDescendantScrollDestination : uint8
{
	IntoView,
	TopOrLeft,
	Center,
	BottomOrRight,
};

enum class EActiveTimerReturnType : uint8
{
	Stop,
	Continue,
};

enum class EConsumeMouseWheel : uint8
{
	WhenScrollingPossible,
	Always,
	Never,
};

enum class EButtonClickMethod : uint8
{
	DownAndUp,
	MouseDown,
	MouseUp,
	PreciseClick,
};
