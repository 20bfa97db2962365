#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** The save manager: save files by category, locally and on the server, for one chunk id (which may be empty). */
class SVandelSaveWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelSaveWindow)
		{
		}
		SLATE_ARGUMENT(FString, ChunkId)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	FString ChunkId;
};
