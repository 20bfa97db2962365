#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

namespace VandelFileReplace
{
	/**
	 * Makes Target what WriteTemp writes into the temporary file it is given, beside Target, and then moves that file
	 * over Target's name: Target is never left half written, and a link at Target is replaced rather than written
	 * through. A read-only Target stays as it is. On any failure Target is unchanged and the temporary file is gone.
	 */
	bool ReplaceFile(const FString& Target, TFunctionRef<bool(const FString& TempFile)> WriteTemp);

	/** Target becomes the lines, each with the platform's line end, in the engine's default encoding. */
	bool ReplaceWithLines(const FString& Target, const TArray<FString>& Lines);

	/** Target becomes the text, in the engine's default encoding. */
	bool ReplaceWithText(const FString& Target, const FString& Text);

	/** Target becomes the bytes. */
	bool ReplaceWithBytes(const FString& Target, const TArray<uint8>& Bytes);

	/** Target becomes a byte copy of Source (a replaced older Target included). */
	bool ReplaceWithCopy(const FString& Target, const FString& Source);
}
