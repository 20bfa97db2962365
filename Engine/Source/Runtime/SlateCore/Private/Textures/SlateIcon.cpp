/*
 * Names an icon by style set and brush instead of holding the brush. Each getter looks the set up
 * again, so an icon may be made before its style is registered; an unset icon or unknown set gives
 * the no-brush.
 */
#include "Textures/SlateIcon.h"

#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

// The small name is derived: "Save" becomes "Save.Small".
FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName)
	: FSlateIcon(InStyleSetName, InStyleName, FName(InStyleName.ToString() + TEXT(".Small")))
{
}

FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName)
	: StyleSetName(InStyleSetName), StyleName(InStyleName), SmallStyleName(InSmallStyleName), bIsSet(true)
{
}

const ISlateStyle* FSlateIcon::GetStyleSet() const
{
	return bIsSet ? FSlateStyleRegistry::FindSlateStyle(StyleSetName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* StyleSet = GetStyleSet();
	return StyleSet ? StyleSet->GetBrush(StyleName) : ISlateStyle::GetNoBrush();
}

const FSlateBrush* FSlateIcon::GetSmallIcon() const
{
	const ISlateStyle* StyleSet = GetStyleSet();
	// The full-size brush is the fallback when the set has no small one.
	return StyleSet ? StyleSet->GetOptionalBrush(SmallStyleName, nullptr, StyleSet->GetBrush(StyleName))
					: ISlateStyle::GetNoBrush();
}
