/*
 * Builds menu entries of the different block types from one private layout of fields. The
 * factories leave the owner unset, and FToolMenuSection::AddEntry fills it in when the entry joins
 * a section.
 */
#include "ToolMenuEntry.h"

FToolMenuEntry::FToolMenuEntry(const FToolMenuOwner InOwner, const FName InName, EMultiBlockType InType)
	: Name(InName), Owner(InOwner), Type(InType)
{
}

FToolMenuEntry FToolMenuEntry::InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel,
	const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction,
	const EUserInterfaceActionType UserInterfaceActionType, const FName InTutorialHighlightName)
{
	FToolMenuEntry Entry(FToolMenuOwner(), InName, EMultiBlockType::MenuEntry);
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = UserInterfaceActionType;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitToolBarButton(const FName InName, const FToolUIActionChoice& InAction,
	const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon,
	const EUserInterfaceActionType UserInterfaceActionType, const FName InTutorialHighlightName)
{
	// Reuses the menu entry factory and then changes the type. The parameter order differs between
	// the two: the action comes second here but after the icon there.
	FToolMenuEntry Entry =
		InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType, InTutorialHighlightName);
	Entry.Type = EMultiBlockType::ToolBarButton;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitSeparator(const FName InName)
{
	// A separator has no label or action, so name and type suffice.
	return FToolMenuEntry(FToolMenuOwner(), InName, EMultiBlockType::Separator);
}
