/*
 * Lists the /Game packages outside a chunk's folder that the chunk's assets depend on, each with
 * the packages that refer to it. It asks the asset registry and loads no asset: dependencies are
 * filtered, then regrouped from dependency to referencers and sorted by name. Finding some is
 * still a success; false means the id was refused.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkAssets.h"
#include "AssetRegistry/AssetRegistryModule.h"

namespace
{
	// Packages outside /Game, such as those under /Engine or /vandel, do not count. For chunk
	// 6001, /Game/pet/6002/A counts and /Game/pet/6001/A does not.
	bool IsOutsideGameDependency(const FString& Dependency, const FString& ContentPath)
	{
		return Dependency.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase)
			&& !FVandelChunkAssets::IsInsideChunk(Dependency, ContentPath);
	}
}

bool FVandelChunkTools::CheckExternalDependencies(const FString& ChunkId,
	TArray<FVandelExternalDependency>& OutDependencies, FString& OutSummary)
{
	OutDependencies.Empty();
	if (!FVandelChunkAssets::CheckChunkId(ChunkId, OutSummary))
	{
		return false;
	}
	const FString ContentPath = ChunkContentPath(ChunkId);
	const IAssetRegistry& Registry =
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	TArray<FAssetData> Assets;
	Registry.GetAssetsByPath(FName(*ContentPath), Assets, true);

	// Keyed without case, so names that differ only in case are one outside package.
	TMap<FString, TArray<FString>> ReferencersByPackage;
	for (const FAssetData& Asset : Assets)
	{
		const FString Referencer = Asset.PackageName.ToString();
		TArray<FName> Dependencies;
		Registry.GetDependencies(Asset.PackageName, Dependencies, UE::AssetRegistry::EDependencyCategory::Package);
		for (const FName& Dependency : Dependencies)
		{
			const FString DependencyName = Dependency.ToString();
			if (IsOutsideGameDependency(DependencyName, ContentPath))
			{
				// A package with several assets comes up once for each of them, so its name must
				// not be added twice.
				ReferencersByPackage.FindOrAdd(DependencyName).AddUnique(Referencer);
			}
		}
	}

	ReferencersByPackage.KeySort(
		[](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	for (TPair<FString, TArray<FString>>& Pair : ReferencersByPackage)
	{
		OutDependencies.Add({Pair.Key, MoveTemp(Pair.Value)});
	}
	OutSummary = OutDependencies.IsEmpty() ? FString(TEXT("✅ 无外部依赖"))
										   : FString::Printf(TEXT("⚠️ %d 个外部依赖"), OutDependencies.Num());
	return true;
}
