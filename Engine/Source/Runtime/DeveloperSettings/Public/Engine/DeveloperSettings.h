// The base of settings classes shown in the editor's settings and read from config (their class default object).
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DeveloperSettings.generated.h"

UCLASS(Abstract)
class DEVELOPERSETTINGS_API UDeveloperSettings : public UObject
{
	GENERATED_BODY()

public:
	// "Project" or "Editor": which settings viewer lists the class.
	virtual FName GetContainerName() const;
	// The viewer's category ("Plugins", "Engine", ...); by default the CategoryName property, else "Game".
	virtual FName GetCategoryName() const;
	// The section within the category; by default the SectionName property, else the class name.
	virtual FName GetSectionName() const;
#if WITH_EDITOR
	virtual FText GetSectionText() const;
	virtual FText GetSectionDescription() const;
#endif
	virtual bool SupportsAutoRegistration() const { return true; }

protected:
	UPROPERTY(Transient)
	FName CategoryName;

	UPROPERTY(Transient)
	FName SectionName;
};
