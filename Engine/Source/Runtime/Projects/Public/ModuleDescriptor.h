#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

// When, during start-up, a plug-in's module is loaded.
struct PROJECTS_API ELoadingPhase
{
	enum Type
	{
		EarliestPossible,
		PostConfigInit,
		PostSplashScreen,
		PreEarlyLoadingScreen,
		PreLoadingScreen,
		PreDefault,
		Default,
		PostDefault,
		PostEngineInit,
		None,
		Max,
	};

	// Max when Text names no phase; compared without case.
	static Type FromString(const TCHAR* Text);
	static const TCHAR* ToString(const Type Value);
};

// Which programs load a module.
struct PROJECTS_API EHostType
{
	enum Type
	{
		Runtime,
		RuntimeNoCommandlet,
		RuntimeAndProgram,
		CookedOnly,
		UncookedOnly,
		Developer,
		DeveloperTool,
		Editor,
		EditorNoCommandlet,
		EditorAndProgram,
		Program,
		ServerOnly,
		ClientOnly,
		ClientOnlyNoCommandlet,
		Max,
	};

	// Max when Text names no host type; compared without case.
	static Type FromString(const TCHAR* Text);
	static const TCHAR* ToString(const Type Value);
};

// One entry of the "Modules" list of a plug-in or project descriptor.
struct PROJECTS_API FModuleDescriptor
{
	FName Name;
	EHostType::Type Type = EHostType::Runtime;
	ELoadingPhase::Type LoadingPhase = ELoadingPhase::Default;
	// The platforms the module is built for (all when empty), and those it is never built for.
	TArray<FString> PlatformAllowList;
	TArray<FString> PlatformDenyList;

	/**
	 * Whether the module is built for this program's platform. The stand-in's editor is a Win64 editor: it emulates on
	 * Linux the Windows platform the plug-ins ship on (see HAL/Platform.h), so Win64-only modules load here and
	 * modules that leave Win64 out do not.
	 */
	bool IsCompiledInCurrentConfiguration() const;
	// Whether the editor, which this program is, loads modules of this type.
	bool IsLoadedInCurrentConfiguration() const;

	// Loads the modules of Modules that belong to LoadingPhase, this program and its platform, in their order; records each
	// failure under the module's name.
	static void LoadModulesForPhase(ELoadingPhase::Type LoadingPhase, const TArray<FModuleDescriptor>& Modules,
		TMap<FName, EModuleLoadResult>& ModuleLoadErrors);
};
