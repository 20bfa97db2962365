/*
 * Keeps the selection as a duplicate-free list of weak pointers, so selecting an object does not
 * keep it alive and entries can go stale.
 */
#include "Selection.h"

void USelection::Select(UObject* InObject)
{
	if (InObject && !IsSelected(InObject))
	{
		SelectedObjects.Add(InObject);
	}
}

void USelection::Deselect(UObject* InObject)
{
	SelectedObjects.RemoveAll(
		[InObject](const TWeakObjectPtr<UObject>& Selected) { return Selected.Get() == InObject; });
}

void USelection::DeselectAll(UClass* InClass)
{
	// A null class clears everything; otherwise stale entries go too, tested before IsA
	// dereferences them.
	SelectedObjects.RemoveAll([InClass](const TWeakObjectPtr<UObject>& Selected)
	{ return !InClass || !Selected.IsValid() || Selected->IsA(InClass); });
}

UObject* USelection::GetSelectedObject(const int32 InIndex) const
{
	// A stale entry also yields null.
	return SelectedObjects.IsValidIndex(InIndex) ? SelectedObjects[InIndex].Get() : nullptr;
}

bool USelection::IsSelected(const UObject* InObject) const
{
	return InObject
		&& SelectedObjects.ContainsByPredicate(
			[InObject](const TWeakObjectPtr<UObject>& Selected) { return Selected.Get() == InObject; });
}
