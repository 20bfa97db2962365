#include "AssetRegistry/AssetRegistryModule.h"
#include "StatedDependencies.h"

#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"

#include <mutex>

namespace
{
	struct FPackageRecord
	{
		TArray<FAssetData> Assets;
		TArray<FName> Dependencies;
	};

	bool IsUnderPath(FName PackagePath, FName Root, bool bRecursive)
	{
		if (PackagePath == Root)
		{
			return true;
		}
		return bRecursive && PackagePath.ToString().StartsWith(Root.ToString() + TEXT("/"));
	}

	class FAssetRegistryImpl final : public IAssetRegistry
	{
	public:
		bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive,
			bool bIncludeOnlyOnDiskAssets) const override
		{
			FARFilter Filter;
			Filter.PackagePaths.Add(PackagePath);
			Filter.bRecursivePaths = bRecursive;
			Filter.bIncludeOnlyOnDiskAssets = bIncludeOnlyOnDiskAssets;
			return GetAssets(Filter, OutAssetData);
		}

		bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData,
			bool bIncludeOnlyOnDiskAssets) const override
		{
			FARFilter Filter;
			Filter.PackageNames.Add(PackageName);
			Filter.bIncludeOnlyOnDiskAssets = bIncludeOnlyOnDiskAssets;
			return GetAssets(Filter, OutAssetData);
		}

		bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData,
			bool bSearchSubClasses) const override
		{
			FARFilter Filter;
			Filter.ClassPaths.Add(ClassPathName);
			Filter.bRecursiveClasses = bSearchSubClasses;
			return GetAssets(Filter, OutAssetData);
		}

		bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets) const override
		{
			FARFilter Filter;
			Filter.bIncludeOnlyOnDiskAssets = bIncludeOnlyOnDiskAssets;
			return GetAssets(Filter, OutAssetData);
		}

		bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData) const override
		{
			TMap<FString, FAssetData> Found;
			for (const auto& Pair : ScanDisk())
			{
				for (const FAssetData& Asset : Pair.Value.Assets)
				{
					Found.Add(Asset.GetObjectPathString(), Asset);
				}
			}
			if (!Filter.bIncludeOnlyOnDiskAssets)
			{
				std::lock_guard Lock(Mutex);
				for (const auto& Pair : InMemory)
				{
					Found.Add(Pair.Key, Pair.Value);
				}
			}
			TArray<FAssetData> Matching;
			for (const auto& Pair : Found)
			{
				if (Matches(Filter, Pair.Value))
				{
					Matching.Add(Pair.Value);
				}
			}
			Matching.Sort([](const FAssetData& A, const FAssetData& B)
			{ return A.GetObjectPathString() < B.GetObjectPathString(); });
			OutAssetData.Append(Matching);
			return true;
		}

		FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets) const override
		{
			FARFilter Filter;
			Filter.SoftObjectPaths.Add(ObjectPath);
			Filter.bIncludeOnlyOnDiskAssets = bIncludeOnlyOnDiskAssets;
			TArray<FAssetData> Assets;
			GetAssets(Filter, Assets);
			return Assets.IsEmpty() ? FAssetData() : Assets[0];
		}

		bool GetDependencies(FName PackageName, TArray<FName>& OutDependencies,
			UE::AssetRegistry::EDependencyCategory Category,
			const UE::AssetRegistry::FDependencyQuery& Flags) const override
		{
			const TMap<FName, FPackageRecord> Disk = ScanDisk();
			bool bKnown = false;
			TArray<FName> Dependencies;
			if (UPackage* Loaded = FindPackage(nullptr, *PackageName.ToString());
				Loaded && (Loaded->IsDirty() || !Disk.Contains(PackageName)))
			{
				bKnown = true;
				for (const FString& Dependency : UE::CoreUObject::CollectPackageDependencies(Loaded))
				{
					Dependencies.AddUnique(FName(*Dependency));
				}
			}
			else if (const FPackageRecord* Record = Disk.Find(PackageName))
			{
				bKnown = true;
				Dependencies = Record->Dependencies;
			}
			bKnown = FStatedDependencies::Get().AppendTo(PackageName, Dependencies) || bKnown;
			OutDependencies.Append(Dependencies);
			return bKnown;
		}

		bool GetReferencers(FName PackageName, TArray<FName>& OutReferencers,
			UE::AssetRegistry::EDependencyCategory Category,
			const UE::AssetRegistry::FDependencyQuery& Flags) const override
		{
			TArray<FName> Candidates;
			for (const auto& Pair : ScanDisk())
			{
				Candidates.AddUnique(Pair.Key);
			}
			{
				for (const FName& Stated : FStatedDependencies::Get().GetPackageNames())
				{
					Candidates.AddUnique(Stated);
				}
				std::lock_guard Lock(Mutex);
				for (const auto& Pair : InMemory)
				{
					Candidates.AddUnique(Pair.Value.PackageName);
				}
			}
			Candidates.Sort([](const FName& A, const FName& B) { return A.LexicalLess(B); });
			for (const FName& Candidate : Candidates)
			{
				TArray<FName> Dependencies;
				GetDependencies(Candidate, Dependencies, Category, Flags);
				if (Dependencies.Contains(PackageName))
				{
					OutReferencers.Add(Candidate);
				}
			}
			return true;
		}

		void AssetCreated(UObject* NewAsset) override
		{
			if (!NewAsset || !NewAsset->GetOutermost())
			{
				return;
			}
			const FAssetData Data(NewAsset);
			{
				std::lock_guard Lock(Mutex);
				InMemory.Add(Data.GetObjectPathString(), Data);
			}
			InMemoryAssetCreated.Broadcast(NewAsset);
			AssetAdded.Broadcast(Data);
		}

		void AssetDeleted(UObject* DeletedAsset) override
		{
			if (!DeletedAsset)
			{
				return;
			}
			const FAssetData Data(DeletedAsset);
			{
				std::lock_guard Lock(Mutex);
				InMemory.Remove(Data.GetObjectPathString());
			}
			AssetRemoved.Broadcast(Data);
		}

		void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) override
		{
			std::lock_guard Lock(Mutex);
			InMemory.Remove(OldObjectPath);
			if (RenamedAsset)
			{
				const FAssetData Data(RenamedAsset);
				InMemory.Add(Data.GetObjectPathString(), Data);
			}
		}

		// Package files are read when a query needs them, so these only announce that the files are known.
		void SearchAllAssets(bool bSynchronousSearch) override { FilesLoaded.Broadcast(); }
		void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan,
			bool bIgnoreDenyListScanFilters) override
		{
		}
		void ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan) override {}
		bool IsLoadingAssets() const override { return false; }
		void WaitForCompletion() override {}

		FAssetAddedEvent& OnAssetAdded() override { return AssetAdded; }
		FAssetRemovedEvent& OnAssetRemoved() override { return AssetRemoved; }
		FInMemoryAssetCreatedEvent& OnInMemoryAssetCreated() override { return InMemoryAssetCreated; }
		FFilesLoadedEvent& OnFilesLoaded() override { return FilesLoaded; }

	private:
		static bool Matches(const FARFilter& Filter, const FAssetData& Asset)
		{
			if (!Filter.PackageNames.IsEmpty() && !Filter.PackageNames.Contains(Asset.PackageName))
			{
				return false;
			}
			if (!Filter.PackagePaths.IsEmpty()
				&& !Filter.PackagePaths.ContainsByPredicate(
					[&](const FName& Path) { return IsUnderPath(Asset.PackagePath, Path, Filter.bRecursivePaths); }))
			{
				return false;
			}
			if (!Filter.SoftObjectPaths.IsEmpty() && !Filter.SoftObjectPaths.Contains(Asset.GetSoftObjectPath()))
			{
				return false;
			}
			if (!Filter.ClassPaths.IsEmpty()
				&& !Filter.ClassPaths.ContainsByPredicate(
					[&](const FTopLevelAssetPath& ClassPath) { return MatchesClass(Filter, ClassPath, Asset); }))
			{
				return false;
			}
			return true;
		}

		static bool MatchesClass(const FARFilter& Filter, const FTopLevelAssetPath& ClassPath, const FAssetData& Asset)
		{
			if (Asset.AssetClassPath == ClassPath)
			{
				return true;
			}
			if (!Filter.bRecursiveClasses)
			{
				return false;
			}
			const UClass* Base = FindObject<UClass>(nullptr, *ClassPath.ToString());
			const UClass* Class = Asset.GetClass();
			return Base && Class && Class->IsChildOf(Base)
				&& !Filter.RecursiveClassPathsExclusionSet.Contains(Asset.AssetClassPath);
		}

		// Every package file under the mounted content folders; files that are not package files of this engine are skipped.
		TMap<FName, FPackageRecord> ScanDisk() const
		{
			TMap<FName, FPackageRecord> Records;
			TArray<FString> Roots;
			FPackageName::QueryRootContentPaths(Roots);
			for (const FString& Root : Roots)
			{
				const FString ContentPath = FPackageName::GetContentPathForMountPoint(Root);
				if (ContentPath.IsEmpty() || !IFileManager::Get().DirectoryExists(*ContentPath))
				{
					continue;
				}
				TArray<FString> Files;
				for (const FString* Extension :
					{&FPackageName::GetAssetPackageExtension(), &FPackageName::GetMapPackageExtension()})
				{
					IFileManager::Get().FindFilesRecursive(Files, *ContentPath, *(TEXT("*") + *Extension), true, false,
						false);
				}
				for (const FString& File : Files)
				{
					ReadRecord(File, Records);
				}
			}
			return Records;
		}

		static void ReadRecord(const FString& File, TMap<FName, FPackageRecord>& Records)
		{
			FString PackageName;
			UE::CoreUObject::FPackageFileSummary Summary;
			if (!FPackageName::TryConvertFilenameToLongPackageName(File, PackageName)
				|| !UE::CoreUObject::ReadPackageFileSummary(File, Summary))
			{
				return;
			}
			FPackageRecord& Record = Records.FindOrAdd(FName(*PackageName));
			const FName PackagePath(*FPackageName::GetLongPackagePath(PackageName));
			for (const UE::CoreUObject::FPackageFileSummary::FExport& Export : Summary.Exports)
			{
				if (Export.OuterIndex == INDEX_NONE && (Export.ObjectFlags & RF_Public))
				{
					Record.Assets.Add(FAssetData(FName(*PackageName), PackagePath, FName(*Export.ObjectName),
						FTopLevelAssetPath(Export.ClassPath)));
				}
			}
			for (const FString& Dependency : Summary.Dependencies)
			{
				Record.Dependencies.AddUnique(FName(*Dependency));
			}
		}

		mutable std::mutex Mutex;
		TMap<FString, FAssetData> InMemory;
		FAssetAddedEvent AssetAdded;
		FAssetRemovedEvent AssetRemoved;
		FInMemoryAssetCreatedEvent InMemoryAssetCreated;
		FFilesLoadedEvent FilesLoaded;
	};

	FAssetRegistryImpl& GetRegistry()
	{
		static FAssetRegistryImpl Registry;
		return Registry;
	}
}

IAssetRegistry* IAssetRegistry::Get()
{
	return &GetRegistry();
}

IAssetRegistry& IAssetRegistry::GetChecked()
{
	return GetRegistry();
}

void FAssetRegistryModule::AssetCreated(UObject* NewAsset)
{
	GetRegistry().AssetCreated(NewAsset);
}

void FAssetRegistryModule::AssetDeleted(UObject* DeletedAsset)
{
	GetRegistry().AssetDeleted(DeletedAsset);
}

void FAssetRegistryModule::AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath)
{
	GetRegistry().AssetRenamed(RenamedAsset, OldObjectPath);
}

IMPLEMENT_MODULE(FAssetRegistryModule, AssetRegistry)
