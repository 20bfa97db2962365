#pragma once

#include "UObject/Package.h"
#include "Templates/Function.h"

namespace UE::CoreUObject
{
	// What a package file's header says, read without loading the package.
	struct FPackageFileSummary
	{
		struct FExport
		{
			FString ClassPath;
			FString ObjectName;
			// Index of the outer export, or INDEX_NONE for objects directly in the package.
			int32 OuterIndex = INDEX_NONE;
			uint32 ObjectFlags = 0;
			int64 Offset = 0;
			int64 Size = 0;
		};

		int32 FileVersion = 0;
		FCustomVersionContainer CustomVersions;
		// Long names of the packages that the package's objects refer to (hard and soft references).
		TArray<FString> Dependencies;
		TArray<FExport> Exports;
	};

	COREUOBJECT_API bool ReadPackageFileSummary(const FString& Filename, FPackageFileSummary& OutSummary);

	// The packages a loaded package's objects refer to, as saving it would record them.
	COREUOBJECT_API TArray<FString> CollectPackageDependencies(UPackage* Package);
}
