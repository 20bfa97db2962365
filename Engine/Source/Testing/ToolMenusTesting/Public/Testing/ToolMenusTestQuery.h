#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/MultiBox/MultiBoxDefs.h"

/** Stand-in only: one menu entry as a test reads it. */
struct FToolMenuEntryRecord
{
	FName Name;
	EMultiBlockType Type = EMultiBlockType::None;
	FString Label;
	FString ToolTip;
	FName IconStyleSet;
	FName IconName;
	bool bCanExecute = false;
};

/** Stand-in only: one section of a menu with its entries, in order. */
struct FToolMenuSectionRecord
{
	FName Name;
	FString Label;
	TArray<FToolMenuEntryRecord> Entries;
};

/**
 * Stand-in only (not an engine API): what tests need of the menu system. The editor's own menus are not built here;
 * RegisterEditorMenus registers the ones plug-ins extend, as the level editor would.
 *
 *   FToolMenusTestQuery::Reset();
 *   FToolMenusTestQuery::RegisterEditorMenus();
 *   Module.StartupModule();                       // registers its start-up callback
 *   FToolMenusTestQuery::RunStartupCallbacks();   // the menu system comes up
 *   TestTrue(TEXT("entry"), FToolMenusTestQuery::FindEntry("LevelEditor.MainMenu.Window", "OpenVandel").IsSet());
 *   TestTrue(TEXT("ran"), FToolMenusTestQuery::ExecuteEntry("LevelEditor.MainMenu.Window", "OpenVandel"));
 */
class TOOLMENUSTESTING_API FToolMenusTestQuery
{
public:
	/** Forgets every menu, waiting start-up callback and owner, and makes the menu system "not up yet" again. */
	static void Reset();
	/** Brings the menu system up: waiting start-up callbacks run, later ones run when registered. */
	static void RunStartupCallbacks();
	/** Registers the level editor's main menu, its Window menu and the play tool bar. */
	static void RegisterEditorMenus();

	static bool HasMenu(FName MenuName);
	static TArray<FToolMenuSectionRecord> GetSections(FName MenuName);
	static TOptional<FToolMenuEntryRecord> FindEntry(FName MenuName, FName EntryName);
	/** Runs the entry's action as a click would; false when there is no such entry or it cannot run now. */
	static bool ExecuteEntry(FName MenuName, FName EntryName);
	static int32 GetRefreshCount();
	/** The menu as indented text, for failure messages. */
	static FString Describe(FName MenuName);
};
