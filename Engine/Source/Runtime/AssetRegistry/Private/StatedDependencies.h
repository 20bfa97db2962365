// Dependencies of packages that no package file records, stated by tests (Testing/AssetRegistryTesting.h) and read by
// the registry's dependency queries.
#pragma once

#include "CoreMinimal.h"

#include <mutex>

class FStatedDependencies
{
public:
	static FStatedDependencies& Get();

	void Add(FName PackageName, const TArray<FName>& InDependencies);
	void Reset();
	/** Adds the package's stated dependencies that are not in InOutDependencies yet; false when it has none. */
	bool AppendTo(FName PackageName, TArray<FName>& InOutDependencies) const;
	TArray<FName> GetPackageNames() const;

private:
	mutable std::mutex Mutex;
	TMap<FName, TArray<FName>> Dependencies;
};
