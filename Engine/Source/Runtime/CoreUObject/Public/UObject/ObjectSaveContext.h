/*
 * Small values that hand a save's target file name to code running before or after it, the second
 * adding whether the save succeeded. The queries on procedural saves, cooking and flags return
 * constants, whatever save is under way.
 */
#pragma once

#include "CoreMinimal.h"

class FObjectPreSaveContext
{
public:
	FObjectPreSaveContext() = default;
	explicit FObjectPreSaveContext(const FString& InTargetFilename) : TargetFilename(InTargetFilename) {}
	const FString& GetTargetFilename() const { return TargetFilename; }
	bool IsProceduralSave() const { return false; }
	bool IsCooking() const { return false; }
	uint32 GetSaveFlags() const { return 0; }

private:
	FString TargetFilename;
};

class FObjectPostSaveContext
{
public:
	FObjectPostSaveContext() = default;
	FObjectPostSaveContext(const FString& InTargetFilename, bool bInSuccess)
		: TargetFilename(InTargetFilename), bSuccess(bInSuccess)
	{
	}
	const FString& GetTargetFilename() const { return TargetFilename; }
	bool SaveSucceeded() const { return bSuccess; }
	bool IsProceduralSave() const { return false; }
	bool IsCooking() const { return false; }
	uint32 GetSaveFlags() const { return 0; }

private:
	FString TargetFilename;
	/* A default-constructed context therefore reports success, with no file name set. */
	bool bSuccess = true;
};
