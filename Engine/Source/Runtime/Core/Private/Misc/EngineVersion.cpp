/*
 * Stores an engine version and supplies the running engine's own.
 */
#include "Misc/EngineVersion.h"

FEngineVersion::FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist,
	const FString& InBranch)
	: Major(InMajor), Minor(InMinor), Patch(InPatch), Changelist(InChangelist), Branch(InBranch)
{
}

const FEngineVersion& FEngineVersion::Current()
{
	static const FEngineVersion Version(5, 7, 0, 43139311, TEXT("++UE5+Release-5.7"));
	return Version;
}

FString FEngineVersion::ToString() const
{
	// Current() prints as "5.7.0-43139311+++UE5+Release-5.7": the format adds one plus sign to the
	// two that begin the branch.
	return FString::Printf(TEXT("%d.%d.%d-%u+%s"), Major, Minor, Patch, Changelist, *Branch);
}
