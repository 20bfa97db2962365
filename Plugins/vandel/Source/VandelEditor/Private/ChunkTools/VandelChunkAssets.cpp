#include "ChunkTools/VandelChunkAssets.h"
#include "VandelChunkTools.h"
#include "VandelSafeName.h"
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

bool FVandelChunkAssets::IsInsideChunk(const FString& PackageName, const FString& ContentPath)
{
	return PackageName.StartsWith(ContentPath + TEXT("/"), ESearchCase::IgnoreCase);
}
