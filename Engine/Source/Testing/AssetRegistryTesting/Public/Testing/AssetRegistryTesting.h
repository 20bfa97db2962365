#pragma once

// Not part of the engine: lets a test state package dependencies that no package file of its own records, such as
// references to engine, plug-in or script packages, or between packages the test never builds.

#include "CoreMinimal.h"

struct ASSETREGISTRY_API FAssetRegistryTesting
{
	/** The registry's dependency queries answer PackageName with these as well as what its file records. */
	static void AddDependencies(FName PackageName, const TArray<FName>& Dependencies);
	/** Forgets every stated dependency. */
	static void Reset();
};

/** The stated dependencies of one test: starts from none, forgets them at the end. */
class FScopedAssetRegistryDependencies
{
public:
	FScopedAssetRegistryDependencies() { FAssetRegistryTesting::Reset(); }
	~FScopedAssetRegistryDependencies() { FAssetRegistryTesting::Reset(); }

	FScopedAssetRegistryDependencies(const FScopedAssetRegistryDependencies&) = delete;
	FScopedAssetRegistryDependencies& operator=(const FScopedAssetRegistryDependencies&) = delete;
};
