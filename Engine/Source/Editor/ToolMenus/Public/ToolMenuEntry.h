/*
 * Describes one menu or tool bar item as plain data: how it is named and shown, who added it and
 * what it does. The static Init functions take no owner; FToolMenuSection::AddEntry gives the
 * entry the current one when it is added. Label, tool tip and icon are attributes, so each can
 * hold a fixed value or a getter that is asked when the value is read.
 */
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"

/** One entry of a menu or tool bar. */
struct TOOLMENUS_API FToolMenuEntry
{
	FToolMenuEntry() = default;
	FToolMenuEntry(const FToolMenuOwner InOwner, const FName InName, EMultiBlockType InType);

	static FToolMenuEntry InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel,
		const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction,
		const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
		const FName InTutorialHighlightName = NAME_None);

	static FToolMenuEntry InitToolBarButton(const FName InName, const FToolUIActionChoice& InAction,
		const TAttribute<FText>& InLabel = TAttribute<FText>(),
		const TAttribute<FText>& InToolTip = TAttribute<FText>(),
		const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(),
		const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
		const FName InTutorialHighlightName = NAME_None);

	static FToolMenuEntry InitSeparator(const FName InName);

	/* Points into this entry's own Action, so it is not null even for an entry with nothing bound.
	   The pointer goes stale when the entry moves, for instance when its section's Blocks array
	   grows. */
	const FUIAction* GetActionForCommand() const { return Action.GetUIAction(); }
	void SetShowInToolbarTopLevel(bool bShow) { bShowInToolbarTopLevel = bShow; }

	FName Name;
	FToolMenuOwner Owner;
	EMultiBlockType Type = EMultiBlockType::None;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	FName TutorialHighlightName;
	TAttribute<FText> Label;
	TAttribute<FText> ToolTip;
	TAttribute<FSlateIcon> Icon;
	FToolUIActionChoice Action;
	FName StyleNameOverride;
	bool bShowInToolbarTopLevel = false;
};
