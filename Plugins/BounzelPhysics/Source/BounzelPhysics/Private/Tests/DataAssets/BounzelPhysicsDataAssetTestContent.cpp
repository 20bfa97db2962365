/*
 * Provides a throwaway content folder, saving and unloading of packages, and skeletons made from
 * plain bone names. The constructor maps the mount root to a unique temporary directory and the
 * destructor undoes both, so an instance must stay alive while packages under that root are saved
 * or loaded.
 */
#include "Tests/DataAssets/BounzelPhysicsDataAssetTestContent.h"

#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "ReferenceSkeleton.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	const TCHAR* const MountRoot = TEXT("/BounzelDataAssetTest/");
}

FBounzelDataAssetTestContent::FBounzelDataAssetTestContent()
	: ContentDir(FPaths::CreateTempFilename(*FPaths::ProjectIntermediateDir(), TEXT("BounzelDataAssets"), TEXT(""))
		  + TEXT("/"))
{
	IFileManager::Get().MakeDirectory(*ContentDir, true);
	FPackageName::RegisterMountPoint(MountRoot, ContentDir);
}

FBounzelDataAssetTestContent::~FBounzelDataAssetTestContent()
{
	FPackageName::UnRegisterMountPoint(MountRoot, ContentDir);
	IFileManager::Get().DeleteDirectory(*ContentDir, false, true);
}

bool FBounzelDataAssetTestContent::SaveAndUnload(UObject* Asset)
{
	UPackage* const Package = Asset->GetOutermost();
	FString Filename;
	// The package name converts to a file path only while the root is mounted; if it does not,
	// saving is skipped and the result is false.
	const bool bSaved = FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
							FPackageName::GetAssetPackageExtension())
		&& UPackage::SavePackage(Package, Asset, *Filename, FSavePackageArgs());
	// Runs after a failed save too, so the caller's pointer must not be used again either way.
	Unload(Asset);
	return bSaved;
}

void FBounzelDataAssetTestContent::Unload(UObject* Asset)
{
	// RF_NoFlags means no object is kept for its flags, so RF_Standalone does not hold the asset
	// in memory.
	Asset->GetOutermost()->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
}

FString FBounzelDataAssetTestContent::PackageNameOf(const TCHAR* Name)
{
	return FString(MountRoot) + Name;
}

USkeleton* FBounzelDataAssetTestContent::MakeSkeleton(const TArray<FName>& BoneNames)
{
	USkeletalMesh* const Mesh = NewObject<USkeletalMesh>(GetTransientPackage());
	{
		// The modifier rebuilds the reference skeleton when it is destroyed, so this scope must
		// close before the bones are merged below.
		FReferenceSkeletonModifier Modifier(Mesh->GetRefSkeleton(), nullptr);
		for (int32 Index = 0; Index < BoneNames.Num(); ++Index)
		{
			// The parent is the previous index: bone 0 gets -1 and becomes the root, bone 2 gets
			// 1.
			Modifier.Add(FMeshBoneInfo(BoneNames[Index], BoneNames[Index].ToString(), Index - 1), FTransform::Identity);
		}
	}
	USkeleton* const Skeleton = NewObject<USkeleton>(GetTransientPackage());
	Skeleton->MergeAllBonesToBoneTree(Mesh);
	return Skeleton;
}

#endif
