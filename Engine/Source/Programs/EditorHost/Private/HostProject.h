#pragma once

#include "CoreMinimal.h"

// Finds the .uproject file: Project is that file, or a folder holding exactly one.
bool FindProjectFile(const FString& Project, FString& OutProjectFile, FString& OutError);

// Makes the project current (for FPaths too) and loads the modules of its enabled plug-ins, phase by phase; false when one failed.
bool LoadProjectModules(const FString& ProjectFile);

// Prints the loaded modules, in the order they loaded.
void ListLoadedModules();
