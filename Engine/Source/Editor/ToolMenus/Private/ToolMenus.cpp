/*
 * Holds the registry of menus by name, the start-up callbacks and the stack of current owners.
 * Modules register callbacks, which run once the system has started and then register or extend
 * menus. Sections and entries added meanwhile take the owner on top of the stack, and
 * UnregisterOwner uses that mark to remove a module's contributions. Menus can be extended before
 * they are registered, so modules need not load in a fixed order.
 */
#include "ToolMenus.h"

#include "ToolMenusLog.h"

namespace
{
	UToolMenus* Singleton = nullptr;
	FSimpleMulticastDelegate StartupCallbacks;
	bool bStartupCallbacksRun = false;
}

UToolMenus* UToolMenus::Get()
{
	if (Singleton == nullptr)
	{
		Singleton = NewObject<UToolMenus>();
		// The static pointer is invisible to the garbage collector, so the root set keeps the
		// object alive.
		Singleton->AddToRoot();
	}
	return Singleton;
}

UToolMenus* UToolMenus::TryGet()
{
	return Singleton;
}

bool UToolMenus::IsToolMenuUIEnabled()
{
	return Singleton != nullptr;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	// Latecomers run at once, because the broadcast they would wait for has already happened.
	if (bStartupCallbacksRun)
	{
		InDelegate.ExecuteIfBound();
		return InDelegate.GetHandle();
	}
	return StartupCallbacks.Add(InDelegate);
}

void UToolMenus::UnRegisterStartupCallback(const void* UserPointer)
{
	StartupCallbacks.RemoveAll(UserPointer);
}

void UToolMenus::UnRegisterStartupCallback(FDelegateHandle InHandle)
{
	StartupCallbacks.Remove(InHandle);
}

void UToolMenus::RunStartupCallbacks()
{
	Get();
	// Set before the broadcast so that a callback registering another one has it run immediately
	// instead of queued.
	bStartupCallbacksRun = true;
	// Broadcasting from a copy lets callbacks register or unregister without altering the list
	// being walked.
	const FSimpleMulticastDelegate Waiting = StartupCallbacks;
	StartupCallbacks.Clear();
	Waiting.Broadcast();
}

void UToolMenus::ResetStartupCallbacks()
{
	StartupCallbacks.Clear();
	bStartupCallbacksRun = false;
}

void UToolMenus::UnregisterOwner(FToolMenuOwner Owner)
{
	// An unset owner is refused, since it would match entries that were added without one.
	if (Singleton == nullptr || !Owner.IsSet())
	{
		return;
	}
	for (const auto& Pair : Singleton->Menus)
	{
		TArray<FToolMenuSection>& Sections = Pair.Value->Sections;
		for (FToolMenuSection& Section : Sections)
		{
			Section.Blocks.RemoveAll([&Owner](const FToolMenuEntry& Entry) { return Entry.Owner == Owner; });
		}
		// Runs after the entries are gone. If A's section still contains an entry of B, the
		// section stays; if it held only A's entries, it goes.
		Sections.RemoveAll(
			[&Owner](const FToolMenuSection& Section) { return Section.Owner == Owner && Section.Blocks.IsEmpty(); });
	}
}

UToolMenu* UToolMenus::RegisterMenu(const FName Name, const FName Parent, EMultiBoxType Type,
	bool bWarnIfAlreadyRegistered)
{
	UToolMenu* Menu = FindMenu(Name);
	// The first registration wins: a later parent or type is ignored, and the flag decides only
	// whether a warning is logged.
	if (Menu != nullptr && Menu->bRegistered)
	{
		UE_CLOG(bWarnIfAlreadyRegistered, LogToolMenus, Warning, TEXT("Menu '%s' is already registered"),
			*Name.ToString());
		return Menu;
	}
	if (Menu == nullptr)
	{
		Menu = NewMenu(Name);
	}
	// A menu that ExtendMenu created earlier receives its parent and type here and keeps the
	// sections already added.
	Menu->MenuParent = Parent;
	Menu->MenuType = Type;
	Menu->bRegistered = true;
	return Menu;
}

// Creates a missing menu without marking it registered, so IsMenuRegistered can still tell the two
// states apart.
UToolMenu* UToolMenus::ExtendMenu(const FName Name)
{
	UToolMenu* Menu = FindMenu(Name);
	return Menu != nullptr ? Menu : NewMenu(Name);
}

UToolMenu* UToolMenus::FindMenu(const FName Name)
{
	UToolMenu* const* Found = Menus.Find(Name);
	return Found ? *Found : nullptr;
}

bool UToolMenus::IsMenuRegistered(const FName Name) const
{
	UToolMenu* const* Found = Menus.Find(Name);
	return Found != nullptr && (*Found)->bRegistered;
}

void UToolMenus::RemoveMenu(const FName MenuName)
{
	UToolMenu* Menu = FindMenu(MenuName);
	if (Menu == nullptr)
	{
		return;
	}
	Menus.Remove(MenuName);
	// Undoes the AddToRoot of NewMenu; without it the menu would never be collected.
	Menu->RemoveFromRoot();
	Menu->MarkAsGarbage();
}

void UToolMenus::RemoveSection(const FName MenuName, const FName Section)
{
	if (UToolMenu* Menu = FindMenu(MenuName))
	{
		Menu->RemoveSection(Section);
	}
}

void UToolMenus::RemoveEntry(const FName MenuName, const FName Section, const FName Name)
{
	UToolMenu* Menu = FindMenu(MenuName);
	FToolMenuSection* FoundSection = Menu ? Menu->FindSection(Section) : nullptr;
	if (FoundSection != nullptr)
	{
		FoundSection->RemoveEntry(Name);
	}
}

void UToolMenus::RefreshAllWidgets()
{
	// Just counts the requests; no widget is touched here.
	++RefreshCount;
}

FToolMenuOwner UToolMenus::CurrentOwner() const
{
	return OwnerStack.Num() > 0 ? OwnerStack.Last() : FToolMenuOwner();
}

void UToolMenus::PopOwner(const FToolMenuOwner InOwner)
{
	// Owners nest: after pushing A and then B, B must be popped before A, or entries would be
	// credited to the wrong owner.
	checkf(OwnerStack.Num() > 0 && OwnerStack.Last() == InOwner,
		TEXT("Menu owners must be popped in the reverse order they were pushed"));
	OwnerStack.Pop();
}

UToolMenu* UToolMenus::NewMenu(const FName Name)
{
	// Menus are held by this map only, which the collector does not see; the root keeps them.
	UToolMenu* Menu = NewObject<UToolMenu>(this);
	Menu->AddToRoot();
	Menu->MenuName = Name;
	Menus.Add(Name, Menu);
	return Menu;
}

// Credits whatever is added during this object's lifetime to one owner; scopes may nest, and
// destruction restores the previous owner.
FToolMenuOwnerScoped::FToolMenuOwnerScoped(const FToolMenuOwner InOwner) : Owner(InOwner)
{
	UToolMenus::Get()->PushOwner(Owner);
}

FToolMenuOwnerScoped::~FToolMenuOwnerScoped()
{
	UToolMenus::Get()->PopOwner(Owner);
}
