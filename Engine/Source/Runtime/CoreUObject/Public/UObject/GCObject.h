// Objects held by code that is not a UObject: such code reports them to the garbage collector itself.
#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

/**
 * Base of a non-UObject class that holds UObjects. While it exists, the garbage collector asks it for the objects it
 * holds (AddReferencedObjects) and keeps them.
 */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject& Other);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;

	// Every living FGCObject reports to Collector (what the collector does with the references is its own).
	static void CollectAllReferences(FReferenceCollector& Collector);
};
