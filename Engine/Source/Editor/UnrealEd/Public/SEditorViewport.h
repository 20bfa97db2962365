#pragma once

#include "CoreMinimal.h"
#include "EditorViewportClient.h"
#include "Widgets/SCompoundWidget.h"

/** A viewport widget of the editor with its viewport client. */
class UNREALED_API SEditorViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SEditorViewport)
		{
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	TSharedPtr<FEditorViewportClient> GetViewportClient() const { return Client; }

protected:
	/** Makes the viewport's client; the level viewport makes a level editor client. */
	virtual TSharedRef<FEditorViewportClient> MakeEditorViewportClient();

	TSharedPtr<FEditorViewportClient> Client;
};
