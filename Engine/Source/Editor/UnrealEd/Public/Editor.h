#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

/** The editor engine; null until the editor has started (and in programs without an editor). */
extern UNREALED_API UEditorEngine* GEditor;
