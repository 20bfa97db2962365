/*
 * Gathers the paths of the assets that a DataTable's rows point at, each path once and in the
 * order met. CollectFromStruct walks the fields of a struct and CollectFromProperty deals with one
 * value; they call each other, so references nested in structs, arrays and map values are reached
 * at any depth. One output array is passed through the whole walk.
 */
#include "VandelDataTableRefs.h"
#include "Engine/DataTable.h"
#include "UObject/UnrealType.h"

namespace
{
	void AddPath(const FSoftObjectPath& Path, TArray<FSoftObjectPath>& InOutPaths)
	{
		// An unset reference has a null path and is dropped.
		if (!Path.IsNull())
		{
			InOutPaths.AddUnique(Path);
		}
	}
}

TArray<FSoftObjectPath> FVandelDataTableRefs::CollectSoftReferences(const UDataTable* Table)
{
	TArray<FSoftObjectPath> Paths;
	if (!Table || !Table->GetRowStruct())
	{
		return Paths;
	}
	for (const TPair<FName, uint8*>& Row : Table->GetRowMap())
	{
		// A row is raw memory laid out as the row struct, so it can be read only with that
		// struct's field offsets.
		CollectFromStruct(Row.Value, Table->GetRowStruct(), Paths);
	}
	return Paths;
}

void FVandelDataTableRefs::CollectFromStruct(const void* StructData, const UStruct* Struct,
	TArray<FSoftObjectPath>& InOutPaths)
{
	if (!StructData || !Struct)
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Struct, EFieldIteratorFlags::IncludeSuper,
			 EFieldIteratorFlags::IncludeDeprecated);
		It; ++It)
	{
		// The dimension is 1 for an ordinary field and 3 for one declared as Field[3], whose
		// elements are visited one by one.
		for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
		{
			CollectFromProperty(*It, It->ContainerPtrToValuePtr<void>(StructData, Index), InOutPaths);
		}
	}
}

void FVandelDataTableRefs::CollectFromProperty(const FProperty* Property, const void* ValueAddress,
	TArray<FSoftObjectPath>& InOutPaths)
{
	if (!Property || !ValueAddress)
	{
		return;
	}
	// Soft references derive from the object reference base, so they are told apart first: their path is read without loading.
	if (const FSoftObjectProperty* SoftProperty = CastField<FSoftObjectProperty>(Property))
	{
		AddPath(SoftProperty->GetPropertyValue(ValueAddress).ToSoftObjectPath(), InOutPaths);
		return;
	}
	if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
	{
		// A hard reference yields its path through the object it points at; an unset one is null
		// and adds nothing.
		if (const UObject* Object = ObjectProperty->GetObjectPropertyValue(ValueAddress))
		{
			AddPath(FSoftObjectPath(Object), InOutPaths);
		}
		return;
	}
	if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
	{
		// Only that very struct: the soft class path derives from it but is walked as plain fields.
		if (StructProperty->Struct == TBaseStructure<FSoftObjectPath>::Get())
		{
			AddPath(*static_cast<const FSoftObjectPath*>(ValueAddress), InOutPaths);
			return;
		}
		CollectFromStruct(ValueAddress, StructProperty->Struct, InOutPaths);
		return;
	}
	if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Array(ArrayProperty, ValueAddress);
		for (int32 Index = 0; Index < Array.Num(); ++Index)
		{
			// Inner describes a single element, so arrays of references and arrays of structs take
			// the same route.
			CollectFromProperty(ArrayProperty->Inner, Array.GetRawPtr(Index), InOutPaths);
		}
		return;
	}
	if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
	{
		FScriptMapHelper Map(MapProperty, ValueAddress);
		// Map storage can have holes where entries were removed. With slots 0 and 2 in use, the
		// loop runs to 2 and skips slot 1.
		for (int32 Index = 0; Index < Map.GetMaxIndex(); ++Index)
		{
			if (Map.IsValidIndex(Index))
			{
				CollectFromProperty(MapProperty->ValueProp, Map.GetValuePtr(Index), InOutPaths);
			}
		}
	}
}
