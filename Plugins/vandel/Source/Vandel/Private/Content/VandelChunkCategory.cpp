/*
 * Finds a chunk id's content folder by scanning a small table for the id's first character; an
 * empty id or an unlisted character ends at MetaHumans, so the result is never empty.
 */
#include "VandelChunkCategory.h"

FString Vandel::GetChunkCategoryFolder(const FString& ChunkId)
{
	struct FCategory
	{
		TCHAR FirstChar;
		const TCHAR* Folder;
	};
	static const FCategory Categories[] = {
		{TEXT('2'), TEXT("public_scene")},
		{TEXT('3'), TEXT("public_asset")},
		{TEXT('5'), TEXT("custom_scene")},
		{TEXT('6'), TEXT("pet")},
		{TEXT('7'), TEXT("custom7")},
		{TEXT('8'), TEXT("custom8")},
		{TEXT('9'), TEXT("custom9")},
	};
	// Has to come before the loop, because ChunkId[0] is out of range on an empty string.
	if (ChunkId.IsEmpty())
	{
		return TEXT("MetaHumans");
	}
	for (const FCategory& Category : Categories)
	{
		if (ChunkId[0] == Category.FirstChar)
		{
			return Category.Folder;
		}
	}
	return TEXT("MetaHumans");
}
