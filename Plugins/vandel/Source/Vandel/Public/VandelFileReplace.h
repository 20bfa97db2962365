#pragma once

#include "CoreMinimal.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/Function.h"

/**
 * Replaces a file whole or not at all. The new content is written to a temporary file beside the target, which then
 * takes the target's name. The engine's Move removes an existing destination before it moves, so the old target is
 * never left to it: it is moved aside first, and moved back when the new file cannot take its place. On any failure
 * the target is as it was and no temporary file is left. A symbolic link at the target is replaced, never written or
 * re-moded through; a link to nothing is left alone and the replace fails. The target's folder is created.
 */
namespace VandelFileReplace
{
	enum class EFlags : uint8
	{
		None = 0,
		/** A read-only target is replaced too; without this it is kept and the replace fails. */
		EvenIfReadOnly = 1 << 0,
		/** The new file is readable by its owner only (for secrets). */
		OwnerOnly = 1 << 1,
	};
	ENUM_CLASS_FLAGS(EFlags)

	/** Target becomes what WriteTemp writes into the temporary file it is given. */
	VANDEL_API bool ReplaceFile(const FString& Target, TFunctionRef<bool(const FString& TempFile)> WriteTemp,
		EFlags Flags = EFlags::None);

	/** Target becomes the lines, each with the platform's line end, in the engine's default encoding. */
	VANDEL_API bool ReplaceWithLines(const FString& Target, const TArray<FString>& Lines);

	/** Target becomes the text, in the engine's default encoding. */
	VANDEL_API bool ReplaceWithText(const FString& Target, const FString& Text);

	/** Target becomes the bytes. */
	VANDEL_API bool ReplaceWithBytes(const FString& Target, const TArray<uint8>& Bytes, EFlags Flags = EFlags::None);

	/** Target becomes a byte copy of Source. */
	VANDEL_API bool ReplaceWithCopy(const FString& Target, const FString& Source, EFlags Flags = EFlags::None);

	/** Finished, a complete file in Target's folder, takes Target's place the same way; on failure it stays as it is. */
	VANDEL_API bool MoveOver(const FString& Target, const FString& Finished, EFlags Flags = EFlags::None);
}
