// The packaging panel's status colours and its one shared message.
#pragma once

#include "CoreMinimal.h"

namespace VandelPanelColors
{
	inline const FLinearColor Working(0.9f, 0.9f, 0.3f, 1.0f);
	inline const FLinearColor Warning(1.0f, 0.65f, 0.2f, 1.0f);
	inline const FLinearColor Error(1.0f, 0.35f, 0.35f, 1.0f);
	inline const FLinearColor Success(0.25f, 0.85f, 0.35f, 1.0f);
	inline const FLinearColor ProgressText(0.9f, 0.9f, 0.9f, 1.0f);
}

namespace VandelPanelTexts
{
	inline const TCHAR* const SelectChunkFirst = TEXT("请先在许可 Chunk 列表中选择一个 Chunk ID");
}
