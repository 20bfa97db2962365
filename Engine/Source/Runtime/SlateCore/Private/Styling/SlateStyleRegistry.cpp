/*
 * Keeps a process-wide map from style set name to style object, through which code can find a
 * style by name alone. The map holds bare pointers and owns nothing, so a style must be
 * unregistered before it is destroyed.
 */
#include "Styling/SlateStyleRegistry.h"

#include "SlateGlobals.h"
#include "Styling/ISlateStyle.h"

namespace
{
	TMap<FName, const ISlateStyle*>& GetStyleRepository()
	{
		static TMap<FName, const ISlateStyle*> Repository;
		return Repository;
	}
}

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName Name = InSlateStyle.GetStyleSetName();
	// The first registration of a name wins; a duplicate trips the ensure and leaves the map as it
	// was.
	if (!ensureMsgf(!GetStyleRepository().Contains(Name), TEXT("A style set named '%s' is already registered"),
			*Name.ToString()))
	{
		return;
	}
	GetStyleRepository().Add(Name, &InSlateStyle);
}

bool FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName Name = InSlateStyle.GetStyleSetName();
	const ISlateStyle* const* Found = GetStyleRepository().Find(Name);
	// The pointer check stops a style whose registration was refused from removing the other style
	// that holds the same name.
	if (Found == nullptr || *Found != &InSlateStyle)
	{
		return false;
	}
	return GetStyleRepository().Remove(Name) > 0;
}

bool FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	return GetStyleRepository().Remove(StyleSetName) > 0;
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	const ISlateStyle* const* Found = GetStyleRepository().Find(InSlateStyleName);
	return Found ? *Found : nullptr;
}
