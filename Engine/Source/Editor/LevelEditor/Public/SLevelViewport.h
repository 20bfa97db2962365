#pragma once

#include "CoreMinimal.h"
#include "LevelEditorViewport.h"
#include "SEditorViewport.h"

/** A viewport of the level editor. */
class LEVELEDITOR_API SLevelViewport : public SEditorViewport
{
public:
	SLATE_BEGIN_ARGS(SLevelViewport)
		{
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FLevelEditorViewportClient& GetLevelViewportClient() const;

protected:
	virtual TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override;
};
