/*
 * Sets up and tears down the temporary project in which the chunk tools tests run, by switching
 * the project folder for the lifetime of one object.
 */
#include "ChunkTools/VandelChunkTestProject.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInPaths.h"
#include "UObject/SavePackage.h"
#include "Testing/PackageSaveTesting.h"

FVandelChunkTestProject::FVandelChunkTestProject()
	: RootDir(FPaths::CreateTempFilename(FPlatformProcess::UserTempDir(), TEXT("VandelChunkTest-"), TEXT("")))
	, OldProjectDir(FPaths::ProjectDir())
{
	// Packages loaded under the old project folder must not be mistaken for content of the new
	// one.
	FVandelChunkTestAssets::UnloadGamePackages();
	IFileManager::Get().MakeDirectory(*FPaths::Combine(RootDir, TEXT("Content")), true);
	FStandInPaths::SetProjectDir(RootDir);
}

FVandelChunkTestProject::~FVandelChunkTestProject()
{
	// Injected failures go first, so they cannot disturb the cleanup. The folder is deleted last,
	// when no package or path refers to it.
	UE::CoreUObject::SetPackageSaveFailureHook(nullptr);
	FFileFaultInjection::ClearAll();
	FVandelChunkTestAssets::UnloadGamePackages();
	FStandInPaths::SetProjectDir(OldProjectDir);
	IFileManager::Get().DeleteDirectory(*RootDir, false, true);
}

void FVandelChunkTestProject::WriteFile(const FString& RelativePath, const FString& Text) const
{
	FFileHelper::SaveStringToFile(Text, *FPaths::Combine(FPaths::ProjectDir(), RelativePath),
		FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

bool FVandelChunkTestProject::HasContent() const
{
	TArray<FString> Found;
	// Folders count as well as files, so an empty chunk folder is content too.
	IFileManager::Get().FindFilesRecursive(Found, *FPaths::ProjectContentDir(), TEXT("*"), true, true);
	return !Found.IsEmpty();
}

#endif
