// Names and descriptions of editor modes.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"

/** The name an editor mode is registered and activated by. */
typedef FName FEditorModeID;

/** How an editor mode presents itself: its name, its icon and its place in the mode toolbar, if it shows there. */
struct EDITORFRAMEWORK_API FEditorModeInfo
{
	FEditorModeInfo();
	FEditorModeInfo(FEditorModeID InID, FText InName = FText(), FSlateIcon InIconBrush = FSlateIcon(),
		const TAttribute<bool>& InIsVisible = false, int32 InPriorityOrder = MAX_int32);

	bool IsVisible() const;

	FEditorModeID ID;
	FName ToolbarCustomizationName;
	FText Name;
	FSlateIcon IconBrush;
	TAttribute<bool> Visibility;
	int32 PriorityOrder = MAX_int32;
};
