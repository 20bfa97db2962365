#include "StatedDependencies.h"

FStatedDependencies& FStatedDependencies::Get()
{
	static FStatedDependencies Stated;
	return Stated;
}

void FStatedDependencies::Add(FName PackageName, const TArray<FName>& InDependencies)
{
	std::lock_guard Lock(Mutex);
	TArray<FName>& Existing = Dependencies.FindOrAdd(PackageName);
	for (const FName& Dependency : InDependencies)
	{
		Existing.AddUnique(Dependency);
	}
}

void FStatedDependencies::Reset()
{
	std::lock_guard Lock(Mutex);
	Dependencies.Empty();
}

bool FStatedDependencies::AppendTo(FName PackageName, TArray<FName>& InOutDependencies) const
{
	std::lock_guard Lock(Mutex);
	const TArray<FName>* Stated = Dependencies.Find(PackageName);
	if (!Stated)
	{
		return false;
	}
	for (const FName& Dependency : *Stated)
	{
		InOutDependencies.AddUnique(Dependency);
	}
	return true;
}

TArray<FName> FStatedDependencies::GetPackageNames() const
{
	std::lock_guard Lock(Mutex);
	TArray<FName> Names;
	Dependencies.GenerateKeyArray(Names);
	return Names;
}
