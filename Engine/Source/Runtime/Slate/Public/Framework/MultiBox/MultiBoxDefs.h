#pragma once

#include "CoreMinimal.h"

/** The kind of a menu or tool bar. */
enum class EMultiBoxType : uint8
{
	MenuBar,
	ToolBar,
	VerticalToolBar,
	SlimHorizontalToolBar,
	UniformToolBar,
	Menu,
	ButtonRow,
};

/** The kind of one entry of a menu or tool bar. */
enum class EMultiBlockType : uint8
{
	None,
	ButtonRow,
	EditableText,
	Heading,
	MenuEntry,
	Separator,
	ToolBarButton,
	ToolBarComboButton,
	ToolBarSeparator,
	Widget,
};
