/*
 * Finds the application style by its stored name on every call, and falls back to the core style
 * when no name is set or no registered style has it. Storing the name rather than a pointer lets
 * styles come and go.
 */
#include "Styling/AppStyle.h"

#include "Styling/CoreStyle.h"
#include "Styling/SlateStyleRegistry.h"

namespace
{
	FName& AppStyleSetName()
	{
		static FName Name;
		return Name;
	}
}

const ISlateStyle& FAppStyle::Get()
{
	const FName Name = AppStyleSetName();
	if (!Name.IsNone())
	{
		if (const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(Name))
		{
			return *Style;
		}
	}
	return FCoreStyle::Get();
}

const FName FAppStyle::GetAppStyleSetName()
{
	return Get().GetStyleSetName();
}

void FAppStyle::SetAppStyleSetName(const FName& InName)
{
	AppStyleSetName() = InName;
}

void FAppStyle::SetAppStyleSet(const ISlateStyle& InStyle)
{
	AppStyleSetName() = InStyle.GetStyleSetName();
}
