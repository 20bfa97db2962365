// The names of a chunk's own assets and what every tool that makes or finds them shares.
#pragma once

#include "CoreMinimal.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

class UDataTable;
class UPrimaryAssetLabel;

struct FVandelChunkAssets
{
	/**
	 * Whether the id may become part of a package name or path. An empty id gives "ChunkId 不能为空", any other id
	 * that the shared chunk-id check refuses "Chunk ID 无效: <id>".
	 */
	static bool CheckChunkId(const FString& ChunkId, FString& OutError);

	/** The package of the chunk's DataTable: the content path joined with "DataTable". */
	static FString DataTablePackage(const FString& ChunkId);
	/** The package of the chunk's label: the content path joined with the id. */
	static FString LabelPackage(const FString& ChunkId);
	/** A new DataTable named "DataTable" with the chunk's row struct in Package, not saved yet; null when it cannot be made. */
	static UDataTable* NewDataTable(UPackage* Package, const FString& ChunkId);

	/**
	 * Gives the label the settings of the chunk's label: the chunk's number, always cooked, its explicit assets only, a
	 * runtime label. Returns whether any of them was different.
	 */
	static bool ApplyLabelRules(UPrimaryAssetLabel& Label, const FString& ChunkId);

	/** Whether the package lies below the chunk's content path (the path and a "/"), compared without case. */
	static bool IsInsideChunk(const FString& PackageName, const FString& ContentPath);

	/** The asset named like the package's last component, loaded when needed; null, without a warning, when missing. */
	template <typename T>
	static T* LoadIfPresent(const FString& PackageName)
	{
		return LoadObject<T>(nullptr, *PackageName, nullptr, LOAD_NoWarn | LOAD_Quiet);
	}

	/**
	 * The asset of the package in OutAsset, loaded when needed, or null when the package has no file. False, with
	 * OutError naming the file, when a file is there but does not load as a T (damaged, a newer format, another class
	 * under the name): such a file is never replaced by a new asset.
	 */
	template <typename T>
	static bool LoadExisting(const FString& PackageName, T*& OutAsset, FString& OutError)
	{
		OutAsset = LoadIfPresent<T>(PackageName);
		FString Filename;
		if (OutAsset || !FPackageName::DoesPackageExist(PackageName, &Filename))
		{
			return true;
		}
		OutError = FString::Printf(TEXT("已有资产无法加载, 未覆盖: %s"), *FPaths::ConvertRelativePathToFull(Filename));
		return false;
	}

	/** A new public, standalone asset named Name in Package; null when another object already has that name there. */
	template <typename T>
	static T* NewAsset(UPackage* Package, const FString& Name)
	{
		if (!Package || StaticFindObject(nullptr, Package, *Name))
		{
			return nullptr;
		}
		return NewObject<T>(Package, FName(*Name), RF_Public | RF_Standalone);
	}
};
