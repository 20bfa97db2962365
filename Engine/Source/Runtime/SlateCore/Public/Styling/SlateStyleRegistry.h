#pragma once

#include "CoreMinimal.h"

class ISlateStyle;

/** The process-wide list of style sets, found by name (FSlateIcon looks its style set up here). */
class SLATECORE_API FSlateStyleRegistry
{
public:
	/** Registers a style set; a second set of the same name is refused. */
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static bool UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static bool UnRegisterSlateStyle(const FName StyleSetName);
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
};
