#pragma once

#include "CoreMinimal.h"
#include "EditorViewportClient.h"

/** The client of a level editor viewport. */
class UNREALED_API FLevelEditorViewportClient : public FEditorViewportClient
{
};
