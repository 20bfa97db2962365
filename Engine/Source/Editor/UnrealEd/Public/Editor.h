// The editor's globals.
#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

// The running editor; null in programs and commandlets that run without one.
extern UNREALED_API UEditorEngine* GEditor;
