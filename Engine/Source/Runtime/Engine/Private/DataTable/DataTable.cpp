/*
 * Stores named rows as raw memory laid out by RowStruct. RowMap owns each block: AllocateRow
 * constructs it, and FreeRow destroys and releases it when a row is removed or replaced or the
 * table is emptied. Both depend on RowStruct, so it must stay the same while rows exist.
 */
#include "Engine/DataTable.h"

#include "Serialization/Archive.h"

DEFINE_LOG_CATEGORY_STATIC(LogDataTable, Log, All);

UDataTable::~UDataTable()
{
	EmptyTable();
}

TArray<FName> UDataTable::GetRowNames() const
{
	TArray<FName> Names;
	RowMap.GetKeys(Names);
	return Names;
}

uint8* UDataTable::AllocateRow() const
{
	// An empty struct still gets one byte. FreeRow has to pass the same alignment to operator
	// delete.
	const int32 Size = std::max(1, RowStruct->GetStructureSize());
	uint8* Row = static_cast<uint8*>(::operator new(static_cast<size_t>(Size),
		std::align_val_t(static_cast<size_t>(std::max(1, RowStruct->GetMinAlignment())))));
	RowStruct->InitializeStruct(Row);
	return Row;
}

void UDataTable::FreeRow(uint8* Row) const
{
	RowStruct->DestroyStruct(Row);
	::operator delete(Row, std::align_val_t(static_cast<size_t>(std::max(1, RowStruct->GetMinAlignment()))));
}

// RowData must really be of type RowStruct, because its bytes are read as that struct.
void UDataTable::AddRow(FName RowName, const FTableRowBase& RowData)
{
	AddRow(RowName, reinterpret_cast<const uint8*>(&RowData), RowStruct);
}

void UDataTable::AddRow(FName RowName, const uint8* RowData, const UScriptStruct* RowType)
{
	if (!RowStruct || !RowData || RowName.IsNone())
	{
		UE_LOG(LogDataTable, Warning, TEXT("%s: cannot add row %s"), *GetPathName(), *RowName.ToString());
		return;
	}
	// Frees an existing row of this name, whose pointer the map would otherwise overwrite.
	RemoveRow(RowName);
	uint8* Row = AllocateRow();
	RowStruct->CopyScriptStruct(Row, RowData);
	RowMap.Add(RowName, Row);
	MarkPackageDirty();
}

void UDataTable::RemoveRow(FName RowName)
{
	uint8* Row = nullptr;
	if (RowMap.RemoveAndCopyValue(RowName, Row))
	{
		FreeRow(Row);
		MarkPackageDirty();
	}
}

void UDataTable::EmptyTable()
{
	if (RowStruct)
	{
		for (const auto& Pair : RowMap)
		{
			FreeRow(Pair.Value);
		}
	}
	RowMap.Empty();
}

uint8* UDataTable::FindRowUnchecked(FName RowName) const
{
	uint8* const* Row = RowMap.Find(RowName);
	return Row ? *Row : nullptr;
}

void UDataTable::WarnRowMissing(FName RowName, const TCHAR* ContextString) const
{
	UE_LOG(LogDataTable, Warning, TEXT("%s: row %s not found (%s)"), *GetPathName(), *RowName.ToString(),
		ContextString ? ContextString : TEXT(""));
}

void UDataTable::Serialize(FArchive& Ar)
{
	// The rows are laid out by the row struct, so it is read (and the table emptied) before the rows.
	if (Ar.IsLoading())
	{
		// Old rows must be destroyed through the struct that built them.
		EmptyTable();
	}
	Super::Serialize(Ar);
	int32 NumRows = RowMap.Num();
	Ar << NumRows;
	if (Ar.IsSaving())
	{
		for (const auto& Pair : RowMap)
		{
			FName Name = Pair.Key;
			Ar << Name;
			RowStruct->SerializeItem(Ar, Pair.Value, nullptr);
		}
		return;
	}
	if (!RowStruct)
	{
		return;
	}
	// The count comes from the archive, so each step checks it before allocating another row.
	for (int32 Index = 0; Index < NumRows && Ar.CheckLoadedCount(NumRows - Index); ++Index)
	{
		FName Name;
		Ar << Name;
		uint8* Row = AllocateRow();
		RowStruct->SerializeItem(Ar, Row, nullptr);
		RowMap.Add(Name, Row);
	}
}
