#pragma once

#include "CoreMinimal.h"

/**
 * The one check for outside text (from the server, a session file or the user) before it becomes part of a path,
 * package name, command line or form field. A refused value must not be used at all: the caller reports it and
 * writes nothing.
 */
struct VANDEL_API FVandelSafeName
{
	/** A chunk id: not empty; ASCII letters, digits, "_" and "-" only. */
	static bool IsSafeChunkId(const FString& ChunkId);

	/**
	 * A file or folder name (a backup or save name): exactly one path component, neither "." nor "..", without
	 * control characters and without any of < > : " / \ | ? *.
	 */
	static bool IsSafeFileName(const FString& Name);

	/**
	 * A relative path that the server gave, to be joined onto a local folder: not empty, and every component between
	 * slashes or backslashes a safe file name. So it is neither absolute nor on a drive, holds no "." or ".." and
	 * stays inside the folder it is joined onto.
	 */
	static bool IsSafeRelativePath(const FString& Path);
};
