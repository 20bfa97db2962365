/*
 * Maps mode IDs to factories in one registry for the whole process and builds a fresh mode on each
 * request.
 */
#include "EditorModeRegistry.h"

#include "EdMode.h"

FEditorModeRegistry& FEditorModeRegistry::Get()
{
	static FEditorModeRegistry Registry;
	return Registry;
}

void FEditorModeRegistry::RegisterMode(FEditorModeID ModeID, TSharedRef<IEditorModeFactory> Factory)
{
	// A duplicate is reported, but the later factory still replaces the earlier one.
	ensureMsgf(!ModeFactories.Contains(ModeID), TEXT("The editor mode %s is registered twice"), *ModeID.ToString());
	ModeFactories.Add(ModeID, Factory);
}

void FEditorModeRegistry::UnregisterMode(FEditorModeID ModeID)
{
	ModeFactories.Remove(ModeID);
}

TSharedPtr<FEdMode> FEditorModeRegistry::CreateMode(FEditorModeID ModeID, FEditorModeTools& Owner)
{
	const TSharedRef<IEditorModeFactory>* Factory = ModeFactories.Find(ModeID);
	if (!Factory)
	{
		return nullptr;
	}
	TSharedRef<FEdMode> Mode = (*Factory)->CreateMode();
	// Info and Owner are filled in after construction, so a mode can rely on them from Enter on
	// but not in its constructor.
	Mode->Info = (*Factory)->GetModeInfo();
	Mode->Owner = &Owner;
	return Mode;
}
