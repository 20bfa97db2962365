/*
 * Supplies the names and texts under which a settings class is listed, from its properties where
 * set, else from fixed names or the class itself.
 */
#include "Engine/DeveloperSettings.h"

#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

FName UDeveloperSettings::GetContainerName() const
{
	return FName(TEXT("Project"));
}

FName UDeveloperSettings::GetCategoryName() const
{
	return CategoryName.IsNone() ? FName(TEXT("Game")) : CategoryName;
}

FName UDeveloperSettings::GetSectionName() const
{
	// GetClass() is the object's actual class, so each subclass falls back on its own name.
	return SectionName.IsNone() ? GetClass()->GetFName() : SectionName;
}

#if WITH_EDITOR
FText UDeveloperSettings::GetSectionText() const
{
	return GetClass()->GetDisplayNameText();
}

FText UDeveloperSettings::GetSectionDescription() const
{
	return GetClass()->GetToolTipText();
}
#endif

IMPLEMENT_MODULE(FDefaultModuleImpl, DeveloperSettings)
