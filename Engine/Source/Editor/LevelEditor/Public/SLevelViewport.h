/*
 * Declares the level viewport widget, which joins a Slate editor viewport with the asset viewport
 * interface. It owns the engine viewport that its client points to.
 */
#pragma once

#include "CoreMinimal.h"
#include "IAssetViewport.h"
#include "LevelEditorViewport.h"
#include "SEditorViewport.h"

/** A viewport of the level editor. */
class LEVELEDITOR_API SLevelViewport : public SEditorViewport, public IAssetViewport
{
public:
	SLATE_BEGIN_ARGS(SLevelViewport)
		{
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FLevelEditorViewportClient& GetLevelViewportClient() const;

	virtual FViewport* GetActiveViewport() override;

protected:
	virtual TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override;

private:
	TSharedPtr<FViewport> ActiveViewport;
};
