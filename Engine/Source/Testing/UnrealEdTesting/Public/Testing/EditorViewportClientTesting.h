#pragma once

// Not part of the engine: what tests read of the redraws a viewport client was asked for.

#include "CoreMinimal.h"
#include "EditorViewportClient.h"

struct FEditorViewportClientTesting
{
	static int32 GetNumInvalidations(const FEditorViewportClient& Client) { return Client.NumInvalidations; }
	static bool WasLastInvalidationOfChildViews(const FEditorViewportClient& Client)
	{
		return Client.bLastInvalidatedChildViews;
	}
	static bool WasLastInvalidationOfHitProxies(const FEditorViewportClient& Client)
	{
		return Client.bLastInvalidatedHitProxies;
	}
};
