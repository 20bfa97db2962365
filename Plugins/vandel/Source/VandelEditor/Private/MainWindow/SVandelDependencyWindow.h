// The chunk dependency window: which packages under "/Game/" outside a chunk its own packages use, one row per pair,
// each entry leading to its folder in the content browser. At most one such window; it is not owned by the main
// window.
#pragma once

#include "CoreMinimal.h"

class SScrollBox;
class STextBlock;

/** What one dependency window rebuilds its list into; copied into its rescan button and the stored rescan action. */
struct FVandelDependencyListContext
{
	/** The chunk id as the caller gave it. */
	FString ChunkId;
	/** The chunk's package path, without a trailing "/". */
	FString ContentPath;
	TSharedRef<SScrollBox> List;
	TSharedRef<STextBlock> Summary;
};

/** Opens the window for the chunk, or brings back and rescans the one that shows it already. */
void ShowDependencyWindow(const FString& ChunkId);
/** Runs the check and rebuilds the summary and the rows. */
void RebuildDependencyList(const FVandelDependencyListContext& Context);
/** Shows the folder of a package in the content browser. */
void SyncContentBrowserToPackage(const FString& PackagePath);
