/*
 * Queries over the existing objects, by outer, package or class, that append to a caller's array
 * or call back for each match.
 */
#pragma once

#include "UObject/Object.h"
#include "Templates/Function.h"

COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results,
	bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags);
COREUOBJECT_API void ForEachObjectWithOuter(const UObject* Outer, TFunctionRef<void(UObject*)> Operation,
	bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags);
COREUOBJECT_API void GetObjectsWithPackage(const UPackage* Package, TArray<UObject*>& Results,
	bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags);
/* Unlike the outer and package queries, this one leaves out class default objects by default; pass
   RF_NoFlags to include them. */
COREUOBJECT_API void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results,
	bool bIncludeDerivedClasses = true, EObjectFlags ExcludeFlags = RF_ClassDefaultObject);
COREUOBJECT_API void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);
