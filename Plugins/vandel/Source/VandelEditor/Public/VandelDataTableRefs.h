// The asset references held in a DataTable's rows, found through reflection.
#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"

class FProperty;
class UDataTable;
class UStruct;

/**
 * Collects soft references (loaded or not), hard object and class references, and plain soft object paths, inside
 * nested structs, arrays and map values. Each path is listed once, at its first appearance.
 */
class VANDELEDITOR_API FVandelDataTableRefs
{
public:
	static TArray<FSoftObjectPath> CollectSoftReferences(const UDataTable* Table);
	static void CollectFromStruct(const void* StructData, const UStruct* Struct, TArray<FSoftObjectPath>& InOutPaths);
	static void CollectFromProperty(const FProperty* Property, const void* ValueAddress,
		TArray<FSoftObjectPath>& InOutPaths);
};
