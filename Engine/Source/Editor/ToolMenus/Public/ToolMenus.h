#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "ToolMenu.h"
#include "ToolMenuEntry.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"
#include "ToolMenus.generated.h"

/**
 * The editor's menus and tool bars, by name ("LevelEditor.MainMenu.Window"). Modules add their entries from a
 * start-up callback, which runs once the menu system is up (on the first engine frame after the ToolMenus module
 * starts), or at once when it is up already.
 */
UCLASS()
class TOOLMENUS_API UToolMenus : public UObject
{
	GENERATED_BODY()

public:
	/** The menu system, created on first use. */
	static UToolMenus* Get();
	/** The menu system, or null before it is created. */
	static UToolMenus* TryGet();
	static bool IsToolMenuUIEnabled();

	static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	static void UnRegisterStartupCallback(const void* UserPointer);
	static void UnRegisterStartupCallback(FDelegateHandle InHandle);
	/** Removes every entry Owner added, and the sections it added that are left empty. */
	static void UnregisterOwner(FToolMenuOwner Owner);

	/** Registers a menu; one that was only extended so far becomes registered with what it holds. */
	UToolMenu* RegisterMenu(const FName Name, const FName Parent = NAME_None, EMultiBoxType Type = EMultiBoxType::Menu,
		bool bWarnIfAlreadyRegistered = true);
	/** The menu of that name, created unregistered when there is none, so entries can be added before it exists. */
	UToolMenu* ExtendMenu(const FName Name);
	/** Looks the menu up; never creates one. */
	UToolMenu* FindMenu(const FName Name);
	bool IsMenuRegistered(const FName Name) const;
	void RemoveMenu(const FName MenuName);
	void RemoveSection(const FName MenuName, const FName Section);
	void RemoveEntry(const FName MenuName, const FName Section, const FName Name);
	void RefreshAllWidgets();

	/** The owner that sections and entries added now belong to (see FToolMenuOwnerScoped). */
	FToolMenuOwner CurrentOwner() const;
	void PushOwner(const FToolMenuOwner InOwner) { OwnerStack.Add(InOwner); }
	void PopOwner(const FToolMenuOwner InOwner);

private:
	friend class FToolMenusTestQuery;
	friend class FToolMenusModule;

	/** Runs the start-up callbacks waiting for the menu system; later ones run when they are registered. */
	static void RunStartupCallbacks();
	static void ResetStartupCallbacks();
	UToolMenu* NewMenu(const FName Name);

	TMap<FName, UToolMenu*> Menus;
	TArray<FToolMenuOwner> OwnerStack;
	int32 RefreshCount = 0;
};
