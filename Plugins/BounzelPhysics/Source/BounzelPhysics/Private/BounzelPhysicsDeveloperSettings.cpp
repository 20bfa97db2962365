/*
 * Constructs the plugin's settings object and places its page under the Plugins category of the
 * settings window.
 */
#include "BounzelPhysicsDeveloperSettings.h"

UBounzelPhysicsDeveloperSettings::UBounzelPhysicsDeveloperSettings() = default;

// Delegates to the default constructor, so both ways of construction give the same defaults.
UBounzelPhysicsDeveloperSettings::UBounzelPhysicsDeveloperSettings(const FObjectInitializer& ObjectInitializer)
	: UBounzelPhysicsDeveloperSettings()
{
}

FName UBounzelPhysicsDeveloperSettings::GetCategoryName() const
{
	return TEXT("Plugins");
}
