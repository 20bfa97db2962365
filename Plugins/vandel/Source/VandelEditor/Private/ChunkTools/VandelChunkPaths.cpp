/*
 * Derives from a chunk id where the chunk lives and which row struct its DataTable uses. The first
 * character chooses the category, from which both the /Game path and the disk folder are built, so
 * the two name the same place. It also chooses the row struct, except that ids starting with 3 go
 * by their leading number. The id itself is not validated here.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkNumber.h"
#include "basechunk.h"
#include "Misc/Paths.h"

namespace
{
	struct FCategoryRow
	{
		const TCHAR* Prefix;
		const TCHAR* Category;
	};

	// Tested from the top; the first prefix that matches wins.
	const FCategoryRow CategoryRows[] = {
		{TEXT("2"), TEXT("public_scene")},
		{TEXT("3"), TEXT("public_asset")},
		{TEXT("5"), TEXT("custom_scene")},
		{TEXT("6"), TEXT("pet")},
		{TEXT("7"), TEXT("custom7")},
		{TEXT("8"), TEXT("custom8")},
		{TEXT("9"), TEXT("custom9")},
	};

	UScriptStruct* PublicAssetRowStruct(const FString& ChunkId)
	{
		const int32 Number = FVandelChunkNumber::Parse(ChunkId);
		switch (Number)
		{
		case 3001:
			return FPublicHairRow::StaticStruct();
		case 3002:
			return FPublicIrisRow::StaticStruct();
		case 3003:
			return FPublicFaceRow::StaticStruct();
		default:
			// Both 3005 and 3005_a read as 3005 and get the prop row, while 3010 gets
			// FCharacterConfig.
			return Number >= 3004 && Number <= 3009 ? FPublicPropRow::StaticStruct() : FCharacterConfig::StaticStruct();
		}
	}
}

FString FVandelChunkTools::ChunkCategory(const FString& ChunkId)
{
	for (const FCategoryRow& Row : CategoryRows)
	{
		if (ChunkId.StartsWith(Row.Prefix, ESearchCase::IgnoreCase))
		{
			return Row.Category;
		}
	}
	// Ids that start with 0, 1, 4 or no digit end here.
	return TEXT("MetaHumans");
}

FString FVandelChunkTools::ChunkContentPath(const FString& ChunkId)
{
	return FString::Printf(TEXT("/Game/%s/%s"), *ChunkCategory(ChunkId), *ChunkId);
}

FString FVandelChunkTools::ChunkDiskDir(const FString& ChunkId)
{
	return FPaths::Combine(FPaths::ProjectContentDir(), ChunkCategory(ChunkId), ChunkId);
}

UScriptStruct* FVandelChunkTools::RowStructFor(const FString& ChunkId)
{
	// These prefixes repeat those of CategoryRows; a category added there gets FCharacterConfig
	// until it is handled here too.
	if (ChunkId.StartsWith(TEXT("2")) || ChunkId.StartsWith(TEXT("5")))
	{
		return FSceneConfigRow::StaticStruct();
	}
	if (ChunkId.StartsWith(TEXT("3")))
	{
		return PublicAssetRowStruct(ChunkId);
	}
	for (const TCHAR* PetPrefix : {TEXT("6"), TEXT("7"), TEXT("8"), TEXT("9")})
	{
		if (ChunkId.StartsWith(PetPrefix))
		{
			return FPetConfigRow::StaticStruct();
		}
	}
	return FCharacterConfig::StaticStruct();
}
