// Data assets in real package files under a temporary content folder.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

class USkeleton;

// Mounts "/BounzelDataAssetTest/" on a new temporary folder while it lives, and deletes the folder afterwards.
class FBounzelDataAssetTestContent
{
public:
	FBounzelDataAssetTestContent();
	~FBounzelDataAssetTestContent();
	UE_NONCOPYABLE(FBounzelDataAssetTestContent);

	// A new asset named Name in its own package under the mount point, undoable as the editor's new assets are.
	template <typename T>
	static T* NewAsset(const TCHAR* Name)
	{
		return NewObject<T>(CreatePackage(*PackageNameOf(Name)), FName(Name),
			RF_Public | RF_Standalone | RF_Transactional);
	}

	// Saves the asset's package to its file and drops the package from memory; false when the save failed.
	static bool SaveAndUnload(UObject* Asset);

	// Loads the asset of that name from its package file.
	template <typename T>
	static T* Load(const TCHAR* Name)
	{
		return LoadObject<T>(nullptr, *PackageNameOf(Name));
	}

	static void Unload(UObject* Asset);
	static FString PackageNameOf(const TCHAR* Name);

	// A skeleton whose bones are the names given, each the child of the one before.
	static USkeleton* MakeSkeleton(const TArray<FName>& BoneNames);

private:
	FString ContentDir;
};

#endif
