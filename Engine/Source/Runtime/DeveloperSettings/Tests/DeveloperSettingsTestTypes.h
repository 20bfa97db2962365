// A settings class read from the project's engine ini.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "DeveloperSettingsTestTypes.generated.h"

// Config = Engine ties the marked properties to the engine ini, and DefaultConfig sends saved
// values to the project's default file.
UCLASS(Config = Engine, DefaultConfig, meta = (DisplayName = "Test Settings"))
class UTestDeveloperSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	// Set in the constructor so that the class default object reports it too.
	UTestDeveloperSettings() { CategoryName = TEXT("Plugins"); }

	UPROPERTY(Config, EditAnywhere, Category = "Limits", meta = (ClampMin = "1", ClampMax = "16"))
	int32 MaxSubsteps = 4;

	UPROPERTY(Config, EditAnywhere, Category = "Limits")
	float Threshold = 100.0f;

	UPROPERTY(Config, EditAnywhere, Category = "Names")
	TArray<FString> Names;

	// Without the Config specifier an ini entry of this name is not loaded.
	UPROPERTY(EditAnywhere, Category = "Other")
	int32 NotConfig = 1;
};
