// Whether the content server offers a newer build of this plug-in, and the download of its update archive into the
// project's plug-ins folder. Nothing is unpacked: the plug-in's files are in use while the editor runs.
#pragma once

#include "CoreMinimal.h"

/** The result of one update check; an empty record means that there is no update. */
struct FVandelPluginUpdateInfo
{
	bool bHasUpdate = false;
	/** The server's "version". */
	FString Version;
	/** The archive's absolute address. */
	FString Url;
	FString Notes;
	/** The announced archive size in bytes; 0 when unknown. */
	int64 SizeBytes = 0;
	/** Why the check failed; empty on success. Never shown to the user. */
	FString Error;
};

/** Static, editor game thread only. */
class FVandelPluginUpdater
{
public:
	/**
	 * Asks ServerUrl for the newest version. OnResult runs exactly once, before this returns or from the reply. Installs
	 * that carry their source code, and a missing plug-in, never ask.
	 */
	static void CheckForUpdate(const FString& ServerUrl, TFunction<void(const FVandelPluginUpdateInfo&)> OnResult);

	/**
	 * Downloads the archive at Url and saves it as "Vandel_Update_<version>.zip" in the project's plug-ins folder.
	 * OnProgress runs any number of times (percent 0 to 100 of ExpectedSize, and a text), then OnComplete exactly
	 * once. The archive is written to "<file>.part" beside it as it arrives, so that its size never has to fit in
	 * memory; it replaces an earlier archive only when whole. An archive whose length differs from a positive
	 * ExpectedSize, or that is not a zip, is not saved.
	 */
	static void StartDownload(const FString& Version, const FString& Url, int64 ExpectedSize,
		TFunction<void(float Percent, const FString& Text)> OnProgress,
		TFunction<void(bool bOk, const FString& Message)> OnComplete);

	/** The installed plug-in's version name; empty when the plug-in is not found. */
	static FString GetInstalledVersion();
	/** Whether Remote is newer, comparing the numbers part by part; missing parts count as 0. */
	static bool IsNewerVersion(const FString& Remote, const FString& Installed);
	/** The numbers between the dots (empty parts dropped), each read as the C library's _wtoi reads it. */
	static TArray<int32> ParseVersion(const FString& Version);
	/** Version with every character but letters, digits, "-", "." and "_" replaced by "_"; "unknown" when empty. */
	static FString SanitizeVersion(const FString& Version);
};
