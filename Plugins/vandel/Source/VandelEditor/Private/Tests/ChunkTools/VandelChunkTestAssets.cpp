#include "Tests/ChunkTools/VandelChunkTestAssets.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "AssetRegistry/AssetRegistryModule.h"
#include "FileHelpers.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"

bool FVandelChunkTestAssets::Save(UObject* Asset)
{
	return Asset && UEditorLoadingAndSavingUtils::SavePackages({Asset->GetOutermost()}, false);
}

void FVandelChunkTestAssets::UnloadGamePackages()
{
	TArray<UPackage*> GamePackages;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (It->GetName().StartsWith(TEXT("/Game/")))
		{
			GamePackages.Add(*It);
		}
	}
	for (UPackage* Package : GamePackages)
	{
		TArray<UObject*> Objects;
		GetObjectsWithOuter(Package, Objects, false);
		for (UObject* Object : Objects)
		{
			FAssetRegistryModule::AssetDeleted(Object);
		}
		Package->MarkAsGarbage();
	}
	CollectGarbage();
}

#endif
