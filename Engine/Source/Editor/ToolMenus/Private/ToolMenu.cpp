/*
 * Keeps a menu's sections in display order and finds them by name. Adding a section merges into an
 * existing one of that name or inserts a new one at the requested place. Entries added through the
 * menu are passed on to their section.
 */
#include "ToolMenu.h"

#include "ToolMenus.h"

FToolMenuSection& UToolMenu::AddSection(const FName SectionName, const TAttribute<FText>& InLabel,
	const FToolMenuInsert InPosition)
{
	// Names stay unique: an existing section keeps its position and owner, and its label changes
	// only when a new one is given.
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		if (InLabel.IsSet())
		{
			Existing->Label = InLabel;
		}
		return *Existing;
	}
	FToolMenuSection NewSection;
	NewSection.Name = SectionName;
	NewSection.Label = InLabel;
	NewSection.InsertPosition = InPosition;
	NewSection.Owner = UToolMenus::Get()->CurrentOwner();
	const int32 Index = IndexForNewSection(InPosition);
	Sections.Insert(MoveTemp(NewSection), Index);
	// The reference points into the Sections array, so adding or removing sections can invalidate
	// it.
	return Sections[Index];
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	return Sections.FindByPredicate(
		[SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName)
{
	return FindOrAddSection(SectionName, TAttribute<FText>());
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel,
	const FToolMenuInsert InPosition)
{
	FToolMenuSection* Existing = FindSection(SectionName);
	// Unlike AddSection, this leaves the label of an existing section alone.
	return Existing ? *Existing : AddSection(SectionName, InLabel, InPosition);
}

void UToolMenu::RemoveSection(const FName SectionName)
{
	Sections.RemoveAll([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
}

FToolMenuEntry& UToolMenu::AddMenuEntry(const FName SectionName, const FToolMenuEntry& Args)
{
	return FindOrAddSection(SectionName).AddEntry(Args);
}

int32 UToolMenu::IndexForNewSection(const FToolMenuInsert& InPosition) const
{
	if (InPosition.Position == EToolMenuInsertType::First)
	{
		return 0;
	}
	// With sections A, B, C, Before B gives 1, so the new one lands between A and B; After B gives
	// 2.
	const int32 Anchor = Sections.IndexOfByPredicate(
		[&InPosition](const FToolMenuSection& Section) { return Section.Name == InPosition.Name; });
	// A missing anchor is not an error: the section goes to the end, index 3 in that example.
	if (Anchor == INDEX_NONE || InPosition.IsDefault())
	{
		return Sections.Num();
	}
	return InPosition.Position == EToolMenuInsertType::Before ? Anchor : Anchor + 1;
}
