#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** The text form of ini lines, shared by whole-file writes and the difference writes of layered files. */
namespace UE::ConfigIni
{
	/** "Key=Value" and a line end; a value that would not read back as written goes in quotes with escapes. */
	void AppendEntry(FString& Text, const FString& Key, const FString& Value);
	/** "[Section]" and a line end, after a blank line unless it is the first thing in the text. */
	void AppendSectionHeader(FString& Text, const FString& Section);
	/** The value as it was written: quotes removed and escapes resolved when it is quoted. */
	FString ParseValue(const FString& RawValue);
}
