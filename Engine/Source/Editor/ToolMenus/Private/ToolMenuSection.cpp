/*
 * Stores the entries of one section in the order they were added. The convenience functions build
 * an entry and hand it to AddEntry, which settles ownership and duplicates in one place.
 */
#include "ToolMenuSection.h"

#include "ToolMenus.h"

FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Args)
{
	FToolMenuEntry Entry = Args;
	// An owner set by the caller wins; otherwise the innermost pushed owner is recorded, so
	// UnregisterOwner can find the entry later.
	if (!Entry.Owner.IsSet())
	{
		Entry.Owner = UToolMenus::Get()->CurrentOwner();
	}
	// A named entry replaces its namesake in place and keeps its position. Unnamed entries are
	// never matched, so several unnamed separators can coexist.
	if (FToolMenuEntry* Existing = Entry.Name.IsNone() ? nullptr : FindEntry(Entry.Name))
	{
		*Existing = MoveTemp(Entry);
		return *Existing;
	}
	// The reference is valid until Blocks next grows or shrinks.
	return Blocks.Add_GetRef(MoveTemp(Entry));
}

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel,
	const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction,
	const EUserInterfaceActionType UserInterfaceActionType, const FName InTutorialHighlightName)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType,
		InTutorialHighlightName));
}

FToolMenuEntry& FToolMenuSection::AddSeparator(const FName InName)
{
	return AddEntry(FToolMenuEntry::InitSeparator(InName));
}

FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName)
{
	return Blocks.FindByPredicate([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; });
}

const FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName) const
{
	return Blocks.FindByPredicate([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; });
}

bool FToolMenuSection::RemoveEntry(const FName InName)
{
	// Passing NAME_None removes all unnamed entries of the section at once.
	return Blocks.RemoveAll([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; }) > 0;
}
