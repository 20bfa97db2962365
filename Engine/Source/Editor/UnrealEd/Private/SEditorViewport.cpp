/*
 * Construct fills Client through an overridable factory; it is null before then.
 */
#include "SEditorViewport.h"

void SEditorViewport::Construct(const FArguments& InArgs)
{
	Client = MakeEditorViewportClient();
}

TSharedRef<FEditorViewportClient> SEditorViewport::MakeEditorViewportClient()
{
	return MakeShared<FEditorViewportClient>();
}
