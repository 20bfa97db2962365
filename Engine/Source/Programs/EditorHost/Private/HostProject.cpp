/*
 * Finds the project file, makes that project current and brings up its plug-in modules.
 * LoadProjectModules sets the path, the configuration and the project descriptor before it loads
 * plug-ins phase by phase, and ends with their test modules. A module that fails does not stop the
 * later loads; the failure is remembered and returned at the end.
 */
#include "HostProject.h"
#include "HostOutput.h"
#include "Interfaces/IPluginManager.h"
#include "Interfaces/IProjectManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

bool FindProjectFile(const FString& Project, FString& OutProjectFile, FString& OutError)
{
	// Passing Error to these queries selects the overloads that do not throw, so a path that
	// cannot be examined counts as neither file nor folder.
	std::error_code Error;
	const std::filesystem::path Path = std::filesystem::absolute(TCHAR_TO_UTF8(*Project), Error).lexically_normal();
	if (std::filesystem::is_regular_file(Path, Error) && Path.extension() == ".uproject")
	{
		OutProjectFile = UTF8_TO_TCHAR(Path.generic_string().c_str());
		return true;
	}
	if (!std::filesystem::is_directory(Path, Error))
	{
		OutError = FString::Printf(TEXT("No project at %s"), *Project);
		return false;
	}

	std::vector<std::filesystem::path> Found;
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Path, Error))
	{
		if (Entry.path().extension() == ".uproject" && Entry.is_regular_file(Error))
		{
			Found.push_back(Entry.path());
		}
	}
	// Directory order is unspecified, so taking the first of several files could open a different
	// project from one machine to another.
	if (Found.size() != 1)
	{
		OutError = FString::Printf(TEXT("%s holds %d .uproject files; name one with -project=FILE or keep exactly one"),
			UTF8_TO_TCHAR(Path.generic_string().c_str()), static_cast<int32>(Found.size()));
		return false;
	}
	OutProjectFile = UTF8_TO_TCHAR(Found.front().generic_string().c_str());
	return true;
}

bool LoadProjectModules(const FString& ProjectFile)
{
	FPaths::SetProjectFilePath(ProjectFile);
	// The project's ini files are layered over the engine's before any module reads a setting.
	FConfigCacheIni::InitializeConfigSystem();
	if (!IProjectManager::Get().LoadProjectFile(ProjectFile))
	{
		return false;
	}
	// Each enabled plug-in's content is mounted as "/<Plugin>/" before its modules start.
	IPluginManager::Get().SetRegisterMountPointDelegate(
		IPluginManager::FRegisterMountPointDelegate::CreateStatic(&FPackageName::RegisterMountPoint));
	bool bSuccess = true;
	for (int32 Phase = 0; Phase < ELoadingPhase::None; ++Phase)
	{
		// The compound assignment evaluates the call even when bSuccess is already false, so later
		// phases still load after a failure.
		bSuccess &= IPluginManager::Get().LoadModulesForEnabledPlugins(static_cast<ELoadingPhase::Type>(Phase));
	}
	// The call stands on the left so that short-circuiting cannot skip the test modules after a
	// plug-in failure.
	return LoadPluginTestModules() && bSuccess;
}

bool LoadPluginTestModules()
{
	FModuleManager& ModuleManager = FModuleManager::Get();
	bool bSuccess = true;
	for (const TSharedRef<IPlugin>& Plugin : IPluginManager::Get().GetEnabledPlugins())
	{
		for (const FModuleDescriptor& Module : Plugin->GetDescriptor().Modules)
		{
			const FString TestModule = Module.Name.ToString() + TEXT("Tests");
			// Test modules are optional: "Vandel" looks for "VandelTests", and a plug-in module
			// that is not loaded gets none.
			if (!ModuleManager.IsModuleLoaded(Module.Name) || !ModuleManager.ModuleExists(*TestModule))
			{
				continue;
			}
			EModuleLoadResult Result = EModuleLoadResult::Success;
			ModuleManager.LoadModuleWithFailureReason(*TestModule, Result);
			if (Result != EModuleLoadResult::Success)
			{
				PrintErrorLine(
					FString::Printf(TEXT("Test module %s could not be loaded (%s)"), *TestModule, LexToString(Result)));
				bSuccess = false;
			}
		}
	}
	return bSuccess;
}

void ListLoadedModules()
{
	TArray<FModuleStatus> Modules;
	FModuleManager::Get().QueryModules(Modules);
	for (const FModuleStatus& Module : Modules)
	{
		// QueryModules also reports modules that are known but not loaded.
		if (Module.bIsLoaded)
		{
			PrintLine(Module.Name);
		}
	}
}
