// Names of editor modes.
#pragma once

#include "CoreMinimal.h"

/** The name an editor mode is registered and activated by. */
typedef FName FEditorModeID;
