/*
 * Implements the mode description and registers its module with the default implementation.
 */
#include "Modules/ModuleManager.h"
#include "Tools/Modes.h"

FEditorModeInfo::FEditorModeInfo() : ID(NAME_None)
{
}

FEditorModeInfo::FEditorModeInfo(FEditorModeID InID, FText InName, FSlateIcon InIconBrush,
	const TAttribute<bool>& InIsVisible, int32 InPriorityOrder)
	: ID(InID), Name(InName), IconBrush(InIconBrush), Visibility(InIsVisible), PriorityOrder(InPriorityOrder)
{
}

// Evaluated on each call, so a bound Visibility attribute can change the answer over time.
bool FEditorModeInfo::IsVisible() const
{
	return Visibility.Get();
}

IMPLEMENT_MODULE(FDefaultModuleImpl, EditorFramework)
