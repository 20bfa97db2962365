#pragma once

// Not part of the engine: what the desktop was asked to open through FPlatformProcess (LaunchURL,
// LaunchFileInDefaultExternalApplication, ExploreFolder). Nothing is opened on this system; tests read the record.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "GenericPlatform/GenericPlatformProcess.h"

enum class ERecordedLaunchKind : uint8
{
	URL,
	File,
	Folder,
};

struct FRecordedLaunch
{
	ERecordedLaunchKind Kind = ERecordedLaunchKind::URL;
	/** The URL, file or folder exactly as the caller passed it. */
	FString Target;
	FString Parms;
	ELaunchVerb::Type Verb = ELaunchVerb::Open;
};

struct CORE_API FRecordedLaunches
{
	/** Every launch since start-up or the last Reset, oldest first. */
	static TArray<FRecordedLaunch> Get();
	static void Reset();
};
