/*
 * Counts redraw requests and keeps the flags of the latest, even without a viewport; hit proxies
 * are redrawn only on request.
 */
#include "EditorViewportClient.h"

#include "UnrealClient.h"

void FEditorViewportClient::Invalidate(bool bInvalidateChildViews, bool bInvalidateHitProxies)
{
	++NumInvalidations;
	bLastInvalidatedChildViews = bInvalidateChildViews;
	bLastInvalidatedHitProxies = bInvalidateHitProxies;
	if (Viewport)
	{
		bInvalidateHitProxies ? Viewport->Invalidate() : Viewport->InvalidateDisplay();
	}
}
