#pragma once

// Not part of the engine: the stand-in editor cannot play, so it records the play sessions asked of it, for tests.

#include "CoreMinimal.h"
#include "PlayInEditorDataTypes.h"

struct UNREALED_API FPlaySessionRequests
{
	/** Every request given to UEditorEngine::RequestPlaySession since the last Reset, oldest first. */
	static TArray<FRequestPlaySessionParams> Get();
	static void Reset();
};
