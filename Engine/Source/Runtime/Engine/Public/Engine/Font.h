#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Font.generated.h"

/**
 * A font that text is measured and drawn with. The stand-in rasterises nothing: every character is a cell
 * LegacyFontSize high and 0.6 of that wide (rounded), so that layouts computed from the metrics can be checked.
 */
UCLASS(BlueprintType)
class ENGINE_API UFont : public UObject
{
	GENERATED_BODY()

public:
	/** The size, in points, the font was made for. */
	UPROPERTY(EditAnywhere, Category = Font)
	int32 LegacyFontSize = 9;

	/** The size of one character; a character that takes no room (line breaks) is 0 wide. */
	void GetCharSize(TCHAR InCh, float& Width, float& Height) const;
	/** The width of the text in pixels. */
	int32 GetStringSize(const TCHAR* Text) const;
	/** The height of the text in pixels: the tallest of its lines, times the number of lines. */
	int32 GetStringHeightSize(const TCHAR* Text) const;
	void GetStringHeightAndWidth(const FString& InString, int32& Height, int32& Width) const;
	void GetStringHeightAndWidth(const TCHAR* Text, int32& Height, int32& Width) const;
	virtual float GetMaxCharHeight() const;
};
