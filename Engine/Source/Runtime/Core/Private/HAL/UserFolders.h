#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace UE::Platform::Private
{
	/** The folders of the XDG base directory rules, absolute, without a trailing "/". */
	FString GetHomeDir();
	/** $XDG_DATA_HOME, else ~/.local/share. */
	FString GetUserDataDir();
	/** $XDG_CONFIG_HOME, else ~/.config. */
	FString GetUserConfigDir();
	/** $TMPDIR, else /tmp. */
	FString GetTempDir();
}
