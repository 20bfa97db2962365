/*
 * Lets tests inspect and drive menus through the UToolMenus object. Lookups go through TryGet and
 * treat a null result as having no menus, so they can be called before anything is registered.
 * FindMenuEntry locates the live entry, and MakeRecord turns it into plain values for GetSections
 * and FindEntry, while ExecuteEntry uses the live entry to reach its action. Describe is built on
 * the same records, so its text matches what the queries return.
 */
#include "Testing/ToolMenusTestQuery.h"

#include "ToolMenus.h"

namespace
{
	// Searches the sections in order and returns the first match. The pointer refers to the entry
	// inside the menu, so use it before anything changes that menu.
	const FToolMenuEntry* FindMenuEntry(FName MenuName, FName EntryName)
	{
		UToolMenu* Menu = UToolMenus::TryGet() ? UToolMenus::TryGet()->FindMenu(MenuName) : nullptr;
		if (Menu == nullptr)
		{
			return nullptr;
		}
		for (const FToolMenuSection& Section : Menu->Sections)
		{
			if (const FToolMenuEntry* Entry = Section.FindEntry(EntryName))
			{
				return Entry;
			}
		}
		return nullptr;
	}

	// Evaluates the label, tooltip and icon attributes now and copies the results, so a record
	// keeps its values when the menu later changes. Unset attributes become empty text or a
	// default icon.
	FToolMenuEntryRecord MakeRecord(const FToolMenuEntry& Entry)
	{
		const FSlateIcon Icon = Entry.Icon.Get(FSlateIcon());
		FToolMenuEntryRecord Record;
		Record.Name = Entry.Name;
		Record.Type = Entry.Type;
		Record.Label = Entry.Label.Get(FText::GetEmpty()).ToString();
		Record.ToolTip = Entry.ToolTip.Get(FText::GetEmpty()).ToString();
		Record.IconStyleSet = Icon.GetStyleSetName();
		Record.IconName = Icon.GetStyleName();
		// IsBound is needed as well: an action with no execute delegate could still answer true to
		// CanExecute.
		Record.bCanExecute = Entry.GetActionForCommand()->IsBound() && Entry.GetActionForCommand()->CanExecute();
		return Record;
	}
}

void FToolMenusTestQuery::Reset()
{
	UToolMenus* Menus = UToolMenus::TryGet();
	if (Menus != nullptr)
	{
		// Names are collected first so that RemoveMenu does not alter the map while it is being
		// iterated.
		TArray<FName> Names;
		for (const auto& Pair : Menus->Menus)
		{
			Names.Add(Pair.Key);
		}
		for (const FName& Name : Names)
		{
			Menus->RemoveMenu(Name);
		}
		Menus->OwnerStack.Reset();
		Menus->RefreshCount = 0;
	}
	// Outside the null check, so waiting callbacks are dropped even when no menu object exists.
	UToolMenus::ResetStartupCallbacks();
}

void FToolMenusTestQuery::RunStartupCallbacks()
{
	UToolMenus::RunStartupCallbacks();
}

void FToolMenusTestQuery::RegisterEditorMenus()
{
	UToolMenus* Menus = UToolMenus::Get();
	// The main menu comes before the Window menu that names it as parent.
	Menus->RegisterMenu(FName(TEXT("LevelEditor.MainMenu")), NAME_None, EMultiBoxType::MenuBar, false);
	Menus->RegisterMenu(FName(TEXT("LevelEditor.MainMenu.Window")), FName(TEXT("LevelEditor.MainMenu")),
		EMultiBoxType::Menu, false);
	Menus->RegisterMenu(FName(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar")), NAME_None,
		EMultiBoxType::SlimHorizontalToolBar, false);
}

bool FToolMenusTestQuery::HasMenu(FName MenuName)
{
	return UToolMenus::TryGet() != nullptr && UToolMenus::TryGet()->FindMenu(MenuName) != nullptr;
}

// A missing menu and a menu without sections both give an empty array; HasMenu tells them apart.
TArray<FToolMenuSectionRecord> FToolMenusTestQuery::GetSections(FName MenuName)
{
	TArray<FToolMenuSectionRecord> Records;
	UToolMenu* Menu = UToolMenus::TryGet() ? UToolMenus::TryGet()->FindMenu(MenuName) : nullptr;
	if (Menu == nullptr)
	{
		return Records;
	}
	for (const FToolMenuSection& Section : Menu->Sections)
	{
		// This reference points into Records and is filled completely before the next section is
		// added, which may move the array.
		FToolMenuSectionRecord& Record = Records.AddDefaulted_GetRef();
		Record.Name = Section.Name;
		Record.Label = Section.Label.Get(FText::GetEmpty()).ToString();
		for (const FToolMenuEntry& Entry : Section.Blocks)
		{
			Record.Entries.Add(MakeRecord(Entry));
		}
	}
	return Records;
}

TOptional<FToolMenuEntryRecord> FToolMenusTestQuery::FindEntry(FName MenuName, FName EntryName)
{
	const FToolMenuEntry* Entry = FindMenuEntry(MenuName, EntryName);
	return Entry ? TOptional<FToolMenuEntryRecord>(MakeRecord(*Entry)) : TOptional<FToolMenuEntryRecord>();
}

bool FToolMenusTestQuery::ExecuteEntry(FName MenuName, FName EntryName)
{
	const FToolMenuEntry* Entry = FindMenuEntry(MenuName, EntryName);
	if (Entry == nullptr)
	{
		return false;
	}
	// Copy the action: running it may change the menu that holds it.
	const FUIAction Action = *Entry->GetActionForCommand();
	return Action.Execute();
}

int32 FToolMenusTestQuery::GetRefreshCount()
{
	return UToolMenus::TryGet() ? UToolMenus::TryGet()->RefreshCount : 0;
}

// Sections are indented by two spaces and entries by four. An entry Open labelled Open Tool that
// cannot execute starts with Open "Open Tool" and ends with [cannot run].
FString FToolMenusTestQuery::Describe(FName MenuName)
{
	if (!HasMenu(MenuName))
	{
		return FString::Printf(TEXT("%s (no such menu)\n"), *MenuName.ToString());
	}
	FString Out = MenuName.ToString() + TEXT("\n");
	for (const FToolMenuSectionRecord& Section : GetSections(MenuName))
	{
		Out += FString::Printf(TEXT("  [%s] \"%s\"\n"), *Section.Name.ToString(), *Section.Label);
		for (const FToolMenuEntryRecord& Entry : Section.Entries)
		{
			Out += FString::Printf(TEXT("    %s \"%s\" tooltip=\"%s\" icon=%s/%s%s\n"), *Entry.Name.ToString(),
				*Entry.Label, *Entry.ToolTip, *Entry.IconStyleSet.ToString(), *Entry.IconName.ToString(),
				Entry.bCanExecute ? TEXT("") : TEXT(" [cannot run]"));
		}
	}
	return Out;
}
