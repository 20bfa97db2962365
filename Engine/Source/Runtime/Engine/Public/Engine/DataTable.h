// Tables of rows of one reflected struct, keyed by row name in insertion order.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "DataTable.generated.h"

/** The base of every DataTable row struct. */
USTRUCT(BlueprintInternalUseOnly)
struct ENGINE_API FTableRowBase
{
	GENERATED_BODY()

	FTableRowBase() = default;
	virtual ~FTableRowBase() = default;
	virtual void OnPostDataImport(const class UDataTable* InDataTable, const FName InRowName,
		TArray<FString>& OutCollectedImportProblems)
	{
	}
};

/**
 * A table of rows. Each row is memory laid out by RowStruct, made and copied through the struct's reflection. Saved
 * with the row struct's path and each row's properties by name.
 */
UCLASS(BlueprintType)
class ENGINE_API UDataTable : public UObject
{
	GENERATED_BODY()

public:
	~UDataTable() override;

	UPROPERTY(VisibleAnywhere, Category = "DataTable")
	TObjectPtr<UScriptStruct> RowStruct;

	const UScriptStruct* GetRowStruct() const { return RowStruct; }
	const TMap<FName, uint8*>& GetRowMap() const { return RowMap; }
	TArray<FName> GetRowNames() const;
	int32 GetNumRows() const { return RowMap.Num(); }

	// Adds or replaces a row; RowData must be of the table's row struct (or derive from it).
	void AddRow(FName RowName, const FTableRowBase& RowData);
	void AddRow(FName RowName, const uint8* RowData, const UScriptStruct* RowType);
	void RemoveRow(FName RowName);
	void EmptyTable();

	uint8* FindRowUnchecked(FName RowName) const;
	template <typename T>
	T* FindRow(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing = true) const
	{
		if (!RowStruct || !RowStruct->IsChildOf(T::StaticStruct()))
		{
			return nullptr;
		}
		T* Row = reinterpret_cast<T*>(FindRowUnchecked(RowName));
		if (!Row && bWarnIfRowMissing)
		{
			WarnRowMissing(RowName, ContextString);
		}
		return Row;
	}
	template <typename T>
	void GetAllRows(const TCHAR* ContextString, TArray<T*>& OutRowArray) const
	{
		OutRowArray.Reset();
		if (!RowStruct || !RowStruct->IsChildOf(T::StaticStruct()))
		{
			return;
		}
		for (const auto& Pair : RowMap)
		{
			OutRowArray.Add(reinterpret_cast<T*>(Pair.Value));
		}
	}
	template <typename T>
	void ForeachRow(const TCHAR* ContextString, TFunctionRef<void(const FName& Key, const T& Value)> Predicate) const
	{
		if (!RowStruct || !RowStruct->IsChildOf(T::StaticStruct()))
		{
			return;
		}
		for (const auto& Pair : RowMap)
		{
			Predicate(Pair.Key, *reinterpret_cast<const T*>(Pair.Value));
		}
	}

	void Serialize(FArchive& Ar) override;

private:
	uint8* AllocateRow() const;
	void FreeRow(uint8* Row) const;
	void WarnRowMissing(FName RowName, const TCHAR* ContextString) const;

	TMap<FName, uint8*> RowMap;
};
