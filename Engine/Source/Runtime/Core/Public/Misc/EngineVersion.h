#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** A version of the engine: major.minor.patch, the changelist it was built from and its branch. */
class CORE_API FEngineVersion
{
public:
	FEngineVersion() = default;
	FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch);

	/** The version of the running engine. */
	static const FEngineVersion& Current();

	uint16 GetMajor() const { return Major; }
	uint16 GetMinor() const { return Minor; }
	uint16 GetPatch() const { return Patch; }
	uint32 GetChangelist() const { return Changelist; }
	/** The branch as the build system names it, with "+" for "/" ("++UE5+Release-5.7"). */
	const FString GetBranch() const { return Branch; }

	/** "Major.Minor.Patch-Changelist+Branch". */
	FString ToString() const;

private:
	uint16 Major = 0;
	uint16 Minor = 0;
	uint16 Patch = 0;
	uint32 Changelist = 0;
	FString Branch;
};
