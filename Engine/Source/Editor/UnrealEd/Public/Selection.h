#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Selection.generated.h"

/** A set of selected objects, in the order they were selected. */
UCLASS(Transient)
class UNREALED_API USelection : public UObject
{
	GENERATED_BODY()

public:
	void Select(UObject* InObject);
	void Deselect(UObject* InObject);
	/** Deselects every object of the class (all objects without one). */
	void DeselectAll(UClass* InClass = nullptr);

	int32 Num() const { return SelectedObjects.Num(); }
	/** The object selected at Index, or null when it is gone. */
	UObject* GetSelectedObject(const int32 InIndex) const;
	bool IsSelected(const UObject* InObject) const;

private:
	TArray<TWeakObjectPtr<UObject>> SelectedObjects;
};
