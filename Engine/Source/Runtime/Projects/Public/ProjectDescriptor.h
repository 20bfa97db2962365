/*
 * Holds what a project file states: its engine, its modules and its word on single plug-ins,
 * filled from a file or from text.
 */
#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginReferenceDescriptor.h"

// The content of a .uproject file.
struct PROJECTS_API FProjectDescriptor
{
	int32 FileVersion = 3;
	FString EngineAssociation;
	FString Category;
	FString Description;
	TArray<FModuleDescriptor> Modules;
	TArray<FPluginReferenceDescriptor> Plugins;

	bool Load(const FString& FileName, FText& OutFailReason);
	bool Read(const FString& Text, FText& OutFailReason);
};
