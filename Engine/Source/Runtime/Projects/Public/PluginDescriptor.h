#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginReferenceDescriptor.h"

enum class EPluginEnabledByDefault : uint8
{
	// Project plug-ins are then enabled unless the project disables them.
	Unspecified,
	Enabled,
	Disabled,
};

// The content of a .uplugin file.
struct PROJECTS_API FPluginDescriptor
{
	int32 FileVersion = 3;
	int32 Version = 0;
	FString VersionName;
	FString FriendlyName;
	FString Description;
	FString Category;
	FString CreatedBy;
	FString CreatedByURL;
	FString DocsURL;
	FString EngineVersion;
	TArray<FModuleDescriptor> Modules;
	// The plug-ins this one needs.
	TArray<FPluginReferenceDescriptor> Plugins;
	EPluginEnabledByDefault EnabledByDefault = EPluginEnabledByDefault::Unspecified;
	bool bCanContainContent = false;
	bool bIsBetaVersion = false;
	bool bInstalled = false;

	bool Load(const FString& FileName, FText& OutFailReason);
	bool Read(const FString& Text, FText& OutFailReason);
};
