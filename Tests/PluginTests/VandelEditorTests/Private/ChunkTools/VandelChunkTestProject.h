// One chunk tools test's project: a temporary project folder, whose content the "/Game/" packages are saved into.
#pragma once

#include "CoreMinimal.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "Testing/AssetRegistryTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

/**
 * Points the project at a new temporary folder and, at the end, drops every "/Game/" package, the stated registry
 * dependencies, package save failures and file faults, restores the project folder and removes the temporary one.
 */
class FVandelChunkTestProject
{
public:
	FVandelChunkTestProject();
	~FVandelChunkTestProject();

	FVandelChunkTestProject(const FVandelChunkTestProject&) = delete;
	FVandelChunkTestProject& operator=(const FVandelChunkTestProject&) = delete;

	/** Writes Text as UTF-8 to a file given relative to the project folder, creating its folders. */
	void WriteFile(const FString& RelativePath, const FString& Text) const;
	/** Whether anything exists under the project's content folder. */
	bool HasContent() const;

private:
	FString RootDir;
	FString OldProjectDir;
	FScopedAssetRegistryDependencies StatedDependencies;
};

#endif
