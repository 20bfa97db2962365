// The asset registry: assets under a path (on disk and in memory), classes and package dependencies.
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistryTestTypes.h"
#include "Misc/PackageName.h"
#include "ScopedTempDir.h"
#include "Testing/AssetRegistryTesting.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Each test gets its own temporary folder, mounted as /Reg/, so package names under that root
	// turn into files there. Packages made through MakeAsset are remembered in Created, which
	// TearDown uses to destroy them again.
	class AssetRegistryTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			ContentDir = FString(Temp.GetPath().string().c_str()) + TEXT("/Content/");
			FPackageName::RegisterMountPoint(TEXT("/Reg/"), ContentDir);
		}

		void TearDown() override
		{
			for (UPackage* Package : Created)
			{
				Package->MarkAsGarbage();
			}
			// RF_NoFlags keeps no object alive for its flags, so the RF_Standalone set in
			// MakeAsset does not save the assets from collection.
			CollectGarbage(RF_NoFlags);
			// Takes the same root and folder as SetUp. The mount outlives the fixture unless
			// removed, and the next test mounts another folder at the same root.
			FPackageName::UnRegisterMountPoint(TEXT("/Reg/"), ContentDir);
		}

		// The asset is named after the last part of its package, so /Reg/Chunks/B holds the object
		// /Reg/Chunks/B.B. Without bSave it exists in memory alone, and the test must report it or
		// save it later.
		template <typename T>
		T* MakeAsset(const TCHAR* PackageName, bool bSave)
		{
			UPackage* Package = CreatePackage(PackageName);
			Created.Add(Package);
			T* Asset = NewObject<T>(Package, FName(*FPackageName::GetShortName(FString(PackageName))),
				RF_Public | RF_Standalone);
			if (bSave)
			{
				Save(Package);
			}
			return Asset;
		}

		// Returns void because the ASSERT macros need it; a failed assertion leaves this function
		// but not the test that called it.
		static void Save(UPackage* Package)
		{
			FString Filename;
			ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
				FPackageName::GetAssetPackageExtension()));
			ASSERT_TRUE(UPackage::SavePackage(Package, nullptr, *Filename, FSavePackageArgs()));
		}

		// Keeps the order of the results, so comparing the paths checks the sorting too.
		static TArray<FString> ObjectPaths(const TArray<FAssetData>& Assets)
		{
			TArray<FString> Paths;
			for (const FAssetData& Asset : Assets)
			{
				Paths.Add(Asset.GetObjectPathString());
			}
			return Paths;
		}

		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
		TestSupport::FScopedTempDir Temp{"AssetRegistryTests"};
		FString ContentDir;
		TArray<UPackage*> Created;
	};
}

TEST_F(AssetRegistryTest, ListsAssetsUnderAPathOnDiskAndInMemory)
{
	MakeAsset<UTestRegistryAsset>(TEXT("/Reg/Chunks/B"), true);
	MakeAsset<UTestRegistryLabel>(TEXT("/Reg/Chunks/Sub/A"), true);
	UTestRegistryAsset* Unsaved = MakeAsset<UTestRegistryAsset>(TEXT("/Reg/Chunks/C"), false);
	int32 Added = 0;
	// Added after the two saves, so the count covers just the AssetCreated call. The lambda holds
	// a reference to a local and must be removed before the test ends.
	const FDelegateHandle Handle = Registry.OnAssetAdded().AddLambda([&Added](const FAssetData&) { ++Added; });
	FAssetRegistryModule::AssetCreated(Unsaved);
	Registry.OnAssetAdded().Remove(Handle);
	EXPECT_EQ(Added, 1);

	TArray<FAssetData> Direct;
	Registry.GetAssetsByPath(TEXT("/Reg/Chunks"), Direct, false);
	// Sub/A is missing because its package path is /Reg/Chunks/Sub, not the folder asked for.
	EXPECT_EQ(ObjectPaths(Direct), (TArray<FString>{TEXT("/Reg/Chunks/B.B"), TEXT("/Reg/Chunks/C.C")}));

	TArray<FAssetData> Recursive;
	Registry.GetAssetsByPath(TEXT("/Reg/Chunks"), Recursive, true);
	EXPECT_EQ(ObjectPaths(Recursive),
		(TArray<FString>{TEXT("/Reg/Chunks/B.B"), TEXT("/Reg/Chunks/C.C"), TEXT("/Reg/Chunks/Sub/A.A")}));

	TArray<FAssetData> OnDisk;
	// The last argument leaves out assets that exist only in memory: C drops out, B and Sub/A
	// remain.
	Registry.GetAssetsByPath(TEXT("/Reg/Chunks"), OnDisk, true, true);
	EXPECT_EQ(OnDisk.Num(), 2);

	// Index 2 relies on the order by object path checked above.
	const FAssetData& Label = Recursive[2];
	EXPECT_EQ(Label.PackageName, FName(TEXT("/Reg/Chunks/Sub/A")));
	EXPECT_EQ(Label.PackagePath, FName(TEXT("/Reg/Chunks/Sub")));
	EXPECT_EQ(Label.AssetClassPath.GetAssetName(), FName(TEXT("TestRegistryLabel")));
	EXPECT_EQ(Label.GetAsset(), FindObject<UObject>(nullptr, TEXT("/Reg/Chunks/Sub/A.A")));

	TArray<FAssetData> ByClass;
	// The label class derives from the asset class, so B, C and Sub/A give 3. No path limits this
	// query, so assets of these classes left over elsewhere would change the count.
	Registry.GetAssetsByClass(FTopLevelAssetPath(UTestRegistryAsset::StaticClass()->GetPathName()), ByClass, true);
	EXPECT_EQ(ByClass.Num(), 3);
	Registry.AssetDeleted(Unsaved);
}

TEST_F(AssetRegistryTest, AnswersDependencyAndReferencerQueries)
{
	UTestRegistryAsset* Texture = MakeAsset<UTestRegistryAsset>(TEXT("/Reg/Art/Texture"), true);
	// Left unsaved until both references are set, so that the saved file records them.
	UTestRegistryAsset* Table = MakeAsset<UTestRegistryAsset>(TEXT("/Reg/Data/Table"), false);
	Table->Hard = Texture;
	// Nothing creates this level: a soft reference is a path and needs no loaded target.
	Table->Soft.Add(TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Reg/Maps/Level.Level"))));
	Save(Table->GetOutermost());
	const FScopedAssetRegistryDependencies StatedDependencies;
	// No property of Table refers to this package, so finding it below shows that stated
	// dependencies are merged with the saved ones.
	FAssetRegistryTesting::AddDependencies(TEXT("/Reg/Data/Table"), {TEXT("/Engine/Shared")});

	TArray<FName> Dependencies;
	ASSERT_TRUE(Registry.GetDependencies(TEXT("/Reg/Data/Table"), Dependencies));
	EXPECT_TRUE(Dependencies.Contains(FName(TEXT("/Reg/Art/Texture"))));
	EXPECT_TRUE(Dependencies.Contains(FName(TEXT("/Reg/Maps/Level"))));
	EXPECT_TRUE(Dependencies.Contains(FName(TEXT("/Engine/Shared"))));
	// The package of the asset's own class counts as a dependency as well.
	EXPECT_TRUE(Dependencies.Contains(FName(TEXT("/Script/AssetRegistryTests"))));

	TArray<FName> Referencers;
	Registry.GetReferencers(TEXT("/Reg/Art/Texture"), Referencers);
	EXPECT_EQ(Referencers, TArray<FName>{FName(TEXT("/Reg/Data/Table"))});

	// An unsaved change counts as soon as it is made.
	Table->Hard = nullptr;
	Table->MarkPackageDirty();
	// Emptied so that names from the first query cannot affect the check below.
	Dependencies.Reset();
	Registry.GetDependencies(TEXT("/Reg/Data/Table"), Dependencies);
	EXPECT_FALSE(Dependencies.Contains(FName(TEXT("/Reg/Art/Texture"))));

	TArray<FName> Unknown;
	// An unknown package is told apart from one without dependencies by the false result.
	EXPECT_FALSE(Registry.GetDependencies(TEXT("/Reg/Nowhere"), Unknown));
}
