// The registry of assets: what is on disk under the mounted content folders and what was created in memory.
#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetData.h"
#include "Delegates/Delegate.h"

class UObject;

namespace UE::AssetRegistry
{
	enum class EDependencyCategory : uint8
	{
		None = 0x0,
		Package = 0x1,
		Manage = 0x2,
		SearchableName = 0x4,
		All = Package | Manage | SearchableName,
	};

	enum class EDependencyQuery : uint32
	{
		NoRequirements = 0,
		Hard = 1 << 0,
		NotHard = 1 << 1,
		Soft = NotHard,
		Game = 1 << 2,
		NotGame = 1 << 3,
		EditorOnly = NotGame,
	};

	struct FDependencyQuery
	{
		FDependencyQuery() = default;
		FDependencyQuery(EDependencyQuery InQuery) : Query(InQuery) {}
		EDependencyQuery Query = EDependencyQuery::NoRequirements;
	};
}

/**
 * Answers questions about assets without loading them. Results are ordered by object path. Package files are found by
 * scanning the mounted content folders when asked; assets created in memory are added through AssetCreated.
 */
class ASSETREGISTRY_API IAssetRegistry
{
public:
	static IAssetRegistry* Get();
	static IAssetRegistry& GetChecked();

	virtual ~IAssetRegistry() = default;

	virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false,
		bool bIncludeOnlyOnDiskAssets = false) const = 0;
	virtual bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData,
		bool bIncludeOnlyOnDiskAssets = false) const = 0;
	virtual bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData,
		bool bSearchSubClasses = false) const = 0;
	virtual bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData) const = 0;
	virtual bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath,
		bool bIncludeOnlyOnDiskAssets = false) const = 0;

	// The packages the package refers to, hard and soft, as recorded in its file (or, unsaved, as saving it would record).
	virtual bool GetDependencies(FName PackageName, TArray<FName>& OutDependencies,
		UE::AssetRegistry::EDependencyCategory Category = UE::AssetRegistry::EDependencyCategory::Package,
		const UE::AssetRegistry::FDependencyQuery& Flags = UE::AssetRegistry::FDependencyQuery()) const = 0;
	virtual bool GetReferencers(FName PackageName, TArray<FName>& OutReferencers,
		UE::AssetRegistry::EDependencyCategory Category = UE::AssetRegistry::EDependencyCategory::Package,
		const UE::AssetRegistry::FDependencyQuery& Flags = UE::AssetRegistry::FDependencyQuery()) const = 0;

	virtual void AssetCreated(UObject* NewAsset) = 0;
	virtual void AssetDeleted(UObject* DeletedAsset) = 0;
	virtual void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) = 0;

	virtual void SearchAllAssets(bool bSynchronousSearch) = 0;
	virtual void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan = false,
		bool bIgnoreDenyListScanFilters = false) = 0;
	virtual void ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan = false) = 0;
	virtual bool IsLoadingAssets() const = 0;
	virtual void WaitForCompletion() = 0;

	DECLARE_MULTICAST_DELEGATE_OneParam(FAssetAddedEvent, const FAssetData&);
	virtual FAssetAddedEvent& OnAssetAdded() = 0;
	DECLARE_MULTICAST_DELEGATE_OneParam(FAssetRemovedEvent, const FAssetData&);
	virtual FAssetRemovedEvent& OnAssetRemoved() = 0;
	DECLARE_MULTICAST_DELEGATE_OneParam(FInMemoryAssetCreatedEvent, UObject*);
	virtual FInMemoryAssetCreatedEvent& OnInMemoryAssetCreated() = 0;
	DECLARE_MULTICAST_DELEGATE(FFilesLoadedEvent);
	virtual FFilesLoadedEvent& OnFilesLoaded() = 0;
};
