#pragma once

#include "CoreMinimal.h"

// A project's (or plug-in's) statement about one plug-in: "Plugins": [{ "Name": ..., "Enabled": ... }].
struct FPluginReferenceDescriptor
{
	FString Name;
	bool bEnabled = false;
	bool bOptional = false;
};
