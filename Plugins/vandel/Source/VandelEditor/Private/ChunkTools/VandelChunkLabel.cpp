/*
 * Rewrites a chunk's label so that its explicit assets are the DataTable and whatever the table's
 * rows reference inside the chunk's folder. The table is loaded or created first and its
 * references collected; then the label is loaded or created, filled and saved. The explicit list
 * is rebuilt from nothing on each run, so entries added by hand do not survive. The first step
 * that fails ends the run and leaves its message in OutLog.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkAssets.h"
#include "VandelDataTableRefs.h"
#include "Engine/DataTable.h"
#include "Engine/PrimaryAssetLabel.h"

namespace
{
	UDataTable* LoadOrCreateTable(const FString& ChunkId, FString& OutLog)
	{
		const FString TablePackage = FVandelChunkAssets::DataTablePackage(ChunkId);
		UDataTable* Existing = nullptr;
		// A file that is there but does not load gives null with OutLog already set. That case and
		// a found table both return here, so only a missing file leads to a new table.
		if (!FVandelChunkAssets::LoadExisting(TablePackage, Existing, OutLog) || Existing)
		{
			return Existing;
		}
		UPackage* Package = CreatePackage(*TablePackage);
		if (!Package)
		{
			OutLog = TEXT("创建 DataTable 包失败");
			return nullptr;
		}
		UDataTable* Table = FVandelChunkAssets::NewDataTable(Package, ChunkId);
		// A table that could not be made is null, which the save refuses, so both failures share
		// this message.
		if (!FVandelChunkTools::SaveAssetPackage(Package, Table))
		{
			OutLog = FString::Printf(TEXT("DataTable 保存失败: %s"), *TablePackage);
			return nullptr;
		}
		return Table;
	}

	// A new label is returned unsaved, unlike a new table, because the caller fills it before
	// saving.
	UPrimaryAssetLabel* LoadOrCreateLabel(const FString& ChunkId, FString& OutLog)
	{
		const FString LabelPackage = FVandelChunkAssets::LabelPackage(ChunkId);
		UPrimaryAssetLabel* Existing = nullptr;
		if (!FVandelChunkAssets::LoadExisting(LabelPackage, Existing, OutLog) || Existing)
		{
			return Existing;
		}
		UPackage* Package = CreatePackage(*LabelPackage);
		if (!Package)
		{
			OutLog = TEXT("创建标签包失败");
			return nullptr;
		}
		UPrimaryAssetLabel* Label = FVandelChunkAssets::NewAsset<UPrimaryAssetLabel>(Package, ChunkId);
		if (!Label)
		{
			OutLog = TEXT("标签创建失败");
		}
		return Label;
	}

	void AddExplicitAsset(UPrimaryAssetLabel& Label, const FSoftObjectPath& Path)
	{
		// The collected references hold no duplicates; the check matters when a row points at the
		// table itself, which FillLabel adds again at the end.
		if (!Label.ExplicitAssets.ContainsByPredicate(
				[&Path](const TSoftObjectPtr<UObject>& Entry) { return Entry.ToSoftObjectPath() == Path; }))
		{
			Label.ExplicitAssets.Add(TSoftObjectPtr<UObject>(Path));
		}
	}

	// Only what lies inside the chunk's folder goes into its pak; the label itself never lists itself.
	void FillLabel(UPrimaryAssetLabel& Label, const FString& ChunkId, const TArray<FSoftObjectPath>& References,
		const UDataTable& Table)
	{
		FVandelChunkAssets::ApplyLabelRules(Label, ChunkId);
		Label.ExplicitAssets.Empty();

		const FString ContentPath = FVandelChunkTools::ChunkContentPath(ChunkId);
		const FString LabelPackage = FVandelChunkAssets::LabelPackage(ChunkId);
		for (const FSoftObjectPath& Reference : References)
		{
			const FString PackageName = Reference.GetLongPackageName();
			// For chunk 3001, /Game/public_asset/3001/Mesh/A goes in, while
			// /Game/public_asset/3002/B and the label /Game/public_asset/3001/3001 stay out.
			if (!PackageName.Equals(LabelPackage, ESearchCase::IgnoreCase)
				&& FVandelChunkAssets::IsInsideChunk(PackageName, ContentPath))
			{
				AddExplicitAsset(Label, Reference);
			}
		}
		AddExplicitAsset(Label, FSoftObjectPath(&Table));
	}
}

bool FVandelChunkTools::WriteLabelFromDataTable(const FString& ChunkId, FString& OutLog)
{
	if (!FVandelChunkAssets::CheckChunkId(ChunkId, OutLog))
	{
		return false;
	}
	const UDataTable* Table = LoadOrCreateTable(ChunkId, OutLog);
	if (!Table)
	{
		return false;
	}
	const TArray<FSoftObjectPath> References = FVandelDataTableRefs::CollectSoftReferences(Table);
	UPrimaryAssetLabel* Label = LoadOrCreateLabel(ChunkId, OutLog);
	if (!Label)
	{
		return false;
	}
	FillLabel(*Label, ChunkId, References, *Table);
	if (!SaveAssetPackage(Label->GetOutermost(), Label))
	{
		OutLog = FString::Printf(TEXT("标签保存失败: %s"), *FVandelChunkAssets::LabelPackage(ChunkId));
		return false;
	}
	OutLog = FString::Printf(TEXT("已按 DataTable 引用写入标签: %d 个资产 (精确小包)\n"), Label->ExplicitAssets.Num());
	return true;
}
