#include "Testing/AssetRegistryTesting.h"
#include "StatedDependencies.h"

void FAssetRegistryTesting::AddDependencies(FName PackageName, const TArray<FName>& Dependencies)
{
	FStatedDependencies::Get().Add(PackageName, Dependencies);
}

void FAssetRegistryTesting::Reset()
{
	FStatedDependencies::Get().Reset();
}
