#pragma once

#include "CoreMinimal.h"

class ISlateStyle;
struct FSlateBrush;

/** An icon named by its style set and brush; the brush is looked up when the icon is drawn. */
class SLATECORE_API FSlateIcon
{
public:
	FSlateIcon() = default;
	FSlateIcon(const FName InStyleSetName, const FName InStyleName);
	FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName);

	const FName& GetStyleSetName() const { return StyleSetName; }
	const FName& GetStyleName() const { return StyleName; }
	const FName& GetSmallStyleName() const { return SmallStyleName; }
	bool IsSet() const { return bIsSet; }

	/** The style set, when it is registered. */
	const ISlateStyle* GetStyleSet() const;
	const FSlateBrush* GetIcon() const;
	const FSlateBrush* GetSmallIcon() const;

	bool operator==(const FSlateIcon& Other) const
	{
		return bIsSet == Other.bIsSet && StyleSetName == Other.StyleSetName && StyleName == Other.StyleName
			&& SmallStyleName == Other.SmallStyleName;
	}
	bool operator!=(const FSlateIcon& Other) const { return !(*this == Other); }

private:
	FName StyleSetName;
	FName StyleName;
	FName SmallStyleName;
	bool bIsSet = false;
};
