// The write faults of a Windows desk that every replace of a user's file is tried under, and the file put back
// between tries.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

enum class EVandelWriteFault : uint8
{
	TargetInUse,
	FolderInItsPlace,
	WriteFailsAtOnce,
	DiskFullPartWay,
	ShortWriteUnderTheTargetsName,
	ReadOnlyTarget,
	/** The engine's Move has removed the old target when its move fails. */
	MoveFailsAfterTheRemoval,
};

struct FVandelWriteFaultCase
{
	const TCHAR* Name;
	EVandelWriteFault Fault;
	/** The old file is kept (a reported write fails); else the new file is written whole. */
	bool bKeepsOld;
};

/** Every fault, each once. */
const TArray<FVandelWriteFaultCase>& GetVandelWriteFaults();

/** Makes the next write of Target meet the fault: on Target, on its folder (a full disk) or in its place. */
void InjectWriteFault(EVandelWriteFault Fault, const FString& Target);

/** Clears every fault and puts the old file back as the user had it, writable, where a folder may have stood. */
void RestoreOldFile(const FString& Target, const TArray<uint8>& OldBytes);

/** The names of the files and folders in Folder, sorted: what a replace leaves beside its target. */
TArray<FString> ListFolderEntries(const FString& Folder);

#endif
