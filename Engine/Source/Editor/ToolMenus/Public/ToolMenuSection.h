#pragma once

#include "CoreMinimal.h"
#include "ToolMenuEntry.h"

/** A named group of entries in a menu or tool bar. */
struct TOOLMENUS_API FToolMenuSection
{
	/** Adds an entry; an entry of the same name is replaced. The entry belongs to the current owner. */
	FToolMenuEntry& AddEntry(const FToolMenuEntry& Args);

	FToolMenuEntry& AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel,
		const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction,
		const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
		const FName InTutorialHighlightName = NAME_None);

	FToolMenuEntry& AddSeparator(const FName InName);

	FToolMenuEntry* FindEntry(const FName InName);
	const FToolMenuEntry* FindEntry(const FName InName) const;
	bool RemoveEntry(const FName InName);

	FName Name;
	TAttribute<FText> Label;
	FToolMenuInsert InsertPosition;
	FToolMenuOwner Owner;
	TArray<FToolMenuEntry> Blocks;
};
