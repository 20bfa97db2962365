/*
 * Checks chunk ids, builds the package names of a chunk's DataTable and label, and gives both
 * assets their settings, so the tools that create, repair and fill them agree. Paths and row
 * structs come from FVandelChunkTools, the label's number from the leading digits of the id.
 * Nothing here saves a package; that is left to the callers.
 */
#include "ChunkTools/VandelChunkAssets.h"
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkNumber.h"
#include "VandelSafeName.h"
#include "Engine/DataTable.h"
#include "Engine/PrimaryAssetLabel.h"
#include "Misc/Paths.h"

bool FVandelChunkAssets::CheckChunkId(const FString& ChunkId, FString& OutError)
{
	if (ChunkId.IsEmpty())
	{
		OutError = TEXT("ChunkId 不能为空");
		return false;
	}
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OutError = FString::Printf(TEXT("Chunk ID 无效: %s"), *ChunkId);
		return false;
	}
	return true;
}

FString FVandelChunkAssets::DataTablePackage(const FString& ChunkId)
{
	return FPaths::Combine(FVandelChunkTools::ChunkContentPath(ChunkId), TEXT("DataTable"));
}

FString FVandelChunkAssets::LabelPackage(const FString& ChunkId)
{
	return FPaths::Combine(FVandelChunkTools::ChunkContentPath(ChunkId), ChunkId);
}

UDataTable* FVandelChunkAssets::NewDataTable(UPackage* Package, const FString& ChunkId)
{
	UDataTable* Table = NewAsset<UDataTable>(Package, TEXT("DataTable"));
	if (Table)
	{
		Table->RowStruct = FVandelChunkTools::RowStructFor(ChunkId);
	}
	return Table;
}

bool FVandelChunkAssets::ApplyLabelRules(UPrimaryAssetLabel& Label, const FString& ChunkId)
{
	const int32 ChunkNumber = FVandelChunkNumber::Parse(ChunkId);
	// Compared before the assignments below overwrite the old values, so callers can skip saving a
	// label that was already right.
	const bool bChanged = Label.Rules.ChunkId != ChunkNumber
		|| Label.Rules.CookRule != EPrimaryAssetCookRule::AlwaysCook || !Label.bIsRuntimeLabel
		|| Label.bLabelAssetsInMyDirectory;
	Label.Rules.ChunkId = ChunkNumber;
	Label.Rules.CookRule = EPrimaryAssetCookRule::AlwaysCook;
	Label.bLabelAssetsInMyDirectory = false;
	Label.bIsRuntimeLabel = true;
	return bChanged;
}

bool FVandelChunkAssets::IsInsideChunk(const FString& PackageName, const FString& ContentPath)
{
	// The added slash keeps /Game/pet/60 from claiming /Game/pet/601/A.
	return PackageName.StartsWith(ContentPath + TEXT("/"), ESearchCase::IgnoreCase);
}
