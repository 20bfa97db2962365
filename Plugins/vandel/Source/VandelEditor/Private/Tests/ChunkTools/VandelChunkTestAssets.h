// Assets that the chunk tools' tests make in memory, and their removal.
#pragma once

#include "CoreMinimal.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

struct FVandelChunkTestAssets
{
	/** A new public, standalone asset in a package of its own, named like the package's last component. */
	template <typename T>
	static T* Make(const FString& PackageName)
	{
		UPackage* Package = CreatePackage(*PackageName);
		return Package
			? NewObject<T>(Package, FName(*FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone)
			: nullptr;
	}

	/** Saves the asset's package to its file; false when it could not be written. */
	static bool Save(UObject* Asset);

	/**
	 * Drops every loaded package under "/Game/" and what the asset registry holds of them in memory, so that the next
	 * load reads the package files and no asset outlives its test.
	 */
	static void UnloadGamePackages();
	/** Drops every loaded package whose name starts with Root, and what the asset registry holds of them in memory. */
	static void UnloadPackagesUnder(const FString& Root);
};

/** Unloads the "/Game/" packages when the test ends, whichever way it ends. */
class FVandelScopedGamePackages
{
public:
	FVandelScopedGamePackages() = default;
	~FVandelScopedGamePackages() { FVandelChunkTestAssets::UnloadGamePackages(); }

	FVandelScopedGamePackages(const FVandelScopedGamePackages&) = delete;
	FVandelScopedGamePackages& operator=(const FVandelScopedGamePackages&) = delete;
};

/**
 * The plug-in's own content is gone while it lives (its packages unloaded, its folder unmounted), as in a project whose
 * plug-in content was never downloaded; at the end the folder is mounted again and its packages load from it.
 */
class FVandelScopedMissingPluginContent
{
public:
	FVandelScopedMissingPluginContent();
	~FVandelScopedMissingPluginContent();

	FVandelScopedMissingPluginContent(const FVandelScopedMissingPluginContent&) = delete;
	FVandelScopedMissingPluginContent& operator=(const FVandelScopedMissingPluginContent&) = delete;

private:
	FString ContentDir;
};

#endif
