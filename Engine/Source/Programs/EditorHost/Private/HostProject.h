#pragma once

#include "CoreMinimal.h"

// Finds the .uproject file: Project is that file, or a folder holding exactly one.
bool FindProjectFile(const FString& Project, FString& OutProjectFile, FString& OutError);

// Makes the project current (for FPaths too) and loads the modules of its enabled plug-ins, phase by phase; false when one failed.
bool LoadProjectModules(const FString& ProjectFile);

/**
 * Loads the test module of every loaded plug-in module that has one: the module named after it with "Tests" appended
 * (Tests/PluginTests/<Module>Tests), whose automation tests need the stand-in's testing modules. It loads beside the
 * plug-ins, after all of them started, so its tests run under their own names like the plug-in's. False when one failed.
 */
bool LoadPluginTestModules();

// Prints the loaded modules, in the order they loaded.
void ListLoadedModules();
