/*
 * Sets up the ways in which writing a file can fail, and undoes them. A test picks a case from the
 * table, applies it to an existing target with InjectWriteFault, and calls RestoreOldFile before
 * the next case.
 */
#include "VandelTestWriteFaults.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

const TArray<FVandelWriteFaultCase>& GetVandelWriteFaults()
{
	static const TArray<FVandelWriteFaultCase> Faults = {
		{TEXT("target in use"), EVandelWriteFault::TargetInUse, true},
		{TEXT("a folder in its place"), EVandelWriteFault::FolderInItsPlace, true},
		{TEXT("the write fails at once"), EVandelWriteFault::WriteFailsAtOnce, true},
		{TEXT("the disk fills part way"), EVandelWriteFault::DiskFullPartWay, true},
		{TEXT("a short write under the target's own name"), EVandelWriteFault::ShortWriteUnderTheTargetsName, false},
		{TEXT("read-only target"), EVandelWriteFault::ReadOnlyTarget, true},
		{TEXT("the move after the removal fails"), EVandelWriteFault::MoveFailsAfterTheRemoval, true},
	};
	return Faults;
}

void InjectWriteFault(EVandelWriteFault Fault, const FString& Target)
{
	switch (Fault)
	{
	case EVandelWriteFault::TargetInUse:
		FFileFaultInjection::MarkInUse(Target);
		break;
	case EVandelWriteFault::FolderInItsPlace:
		// The file has to go first, as a folder cannot be created under a name that is taken.
		IFileManager::Get().Delete(*Target);
		IFileManager::Get().MakeDirectory(*Target, true);
		break;
	case EVandelWriteFault::WriteFailsAtOnce:
		FFileFaultInjection::FailWrites(FPaths::GetPath(Target));
		break;
	case EVandelWriteFault::DiskFullPartWay:
		FFileFaultInjection::FailWrites(FPaths::GetPath(Target), 3);
		break;
	case EVandelWriteFault::ShortWriteUnderTheTargetsName:
		// Set on the target's own path, where the two cases above name its folder.
		FFileFaultInjection::FailWrites(Target, 3);
		break;
	case EVandelWriteFault::ReadOnlyTarget:
		FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Target, true);
		break;
	case EVandelWriteFault::MoveFailsAfterTheRemoval:
		FFileFaultInjection::FailMoveAfterRemoval(Target);
		break;
	}
}

void RestoreOldFile(const FString& Target, const TArray<uint8>& OldBytes)
{
	// Cleared first, or the injected faults would also hit the restoring steps below.
	FFileFaultInjection::ClearAll();
	// Removes a folder left in the target's place; in the other cases there is none, which is
	// accepted.
	IFileManager::Get().DeleteDirectory(*Target, false, true);
	// A read-only file would refuse the save that follows.
	FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Target, false);
	FFileHelper::SaveArrayToFile(OldBytes, *Target);
}

// Sorted names of files and folders, without descending, so listings can be compared directly.
TArray<FString> ListFolderEntries(const FString& Folder)
{
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *FPaths::Combine(Folder, TEXT("*")), true, true);
	Names.Sort();
	return Names;
}

#endif
