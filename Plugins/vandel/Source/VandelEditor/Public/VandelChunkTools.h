// What the editor knows about one content chunk: where its assets live, how they are prepared, its DataTable and label,
// how it is cooked, its material instances, its asset manifest and the packages outside it that it uses.
#pragma once

#include "CoreMinimal.h"

class UObject;
class UPackage;
class UScriptStruct;

/** One package under "/Game/" outside a chunk's folder and the chunk's packages that depend on it. */
struct VANDELEDITOR_API FVandelExternalDependency
{
	/** Long package name of the outside package. */
	FString ExternalPackage;
	/** Long package names of the chunk's packages that depend on it, each once, in the asset registry's order. */
	TArray<FString> ReferencedBy;
};

/** One of the plug-in's shared parent materials that chunks make material instances of. */
struct VANDELEDITOR_API FVandelParentMaterial
{
	/** Base name of a new instance; also the asset name of the parent. */
	FString Name;
	/** Package of the parent in the plug-in's content. */
	FString ParentPath;
	/** What the row is called on its button and in the success message. */
	FString Label;
	/** The heading the row's button stands under. */
	FString Group;
};

/**
 * The chunk content tools. Static, editor game thread only. Tools that report return a bool and replace (never append
 * to) their out log text; none of them shows a dialog.
 */
class VANDELEDITOR_API FVandelChunkTools
{
public:
	/** The category folder picked by the id's first character; the id is taken as given and nothing is refused. */
	static FString ChunkCategory(const FString& ChunkId);
	/** The chunk's package path, "/Game/<category>/<id>", without a trailing "/". */
	static FString ChunkContentPath(const FString& ChunkId);
	/** The chunk's folder on disk: the project's content folder, the category and the id. */
	static FString ChunkDiskDir(const FString& ChunkId);
	/** The row struct of the chunk's DataTable. */
	static UScriptStruct* RowStructFor(const FString& ChunkId);

	/**
	 * Creates what a chunk needs before it is filled and packaged, and repairs its label: the folder (and "Grooms",
	 * "Textures", "Materials", "Mesh" for character chunks), the pet blueprint BP_<id> for pet chunks, the DataTable with
	 * the chunk's row struct and the chunk label. What exists and is right is left alone; a DataTable with another row
	 * struct is reported, never changed. OutLog gets one line per step. False when the id cannot name a chunk or a create
	 * or save step failed.
	 */
	static bool PrepareChunk(const FString& ChunkId, FString& OutLog);

	/**
	 * Sets the cook rule of every chunk label under the eight category folders: AlwaysCook for ChunkId's own label (or
	 * for all with bRestoreAll), NeverCook for the others, and saves the labels it changed. False when a changed label
	 * could not be saved; the log then names how many and the first.
	 */
	static bool SetCookScope(const FString& ChunkId, bool bRestoreAll, FString& OutLog);
	/**
	 * Creates the chunk's DataTable and label when missing and rewrites the label's explicit assets from the assets
	 * inside the chunk that the table's rows reference, plus the table itself. True when the label was saved.
	 */
	static bool WriteLabelFromDataTable(const FString& ChunkId, FString& OutLog);
	/** Saves the package of a new or changed asset and reports the asset to the asset registry. */
	static bool SaveAssetPackage(UPackage* Package, UObject* Asset);

	/** The plug-in's parent materials, in the order of their buttons; a row's index is its identity. */
	static const TArray<FVandelParentMaterial>& ParentMaterialTable();
	/**
	 * Creates a new material instance of the table's row Index in the chunk's "Materials" folder, named like the row or,
	 * when that name is taken in memory or on disk, with the first free "_<n>" after it; never replaces one. OutLog gets
	 * one message. True when the instance was created and saved.
	 */
	static bool CreateMaterialInstance(const FString& ChunkId, int32 Index, FString& OutLog);

	/** The chunk's asset manifest file in the project's "vandelcache" folder. */
	static FString ManifestPath(const FString& ChunkId);
	/** Relative path -> MD5 of each file of the manifest; false when it is missing, unreadable or malformed. */
	static bool LoadManifest(const FString& ChunkId, TMap<FString, FString>& OutPathToMd5);
	/** Relative path -> MD5 of each ".uasset" file in the chunk's folder; false when the folder does not exist. */
	static bool ScanChunkFiles(const FString& ChunkId, TMap<FString, FString>& OutPathToMd5);
	/** 32 lower-case hexadecimal digits, or empty when the file cannot be read. */
	static FString FileMd5Hex(const FString& Path);

	/**
	 * The packages under "/Game/" outside the chunk's folder that the chunk's packages depend on, sorted by name without
	 * case. False only for an id that cannot name a chunk.
	 */
	static bool CheckExternalDependencies(const FString& ChunkId, TArray<FVandelExternalDependency>& OutDependencies,
		FString& OutSummary);
};
