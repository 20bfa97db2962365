/*
 * Builds a path under the plug-in's own "Resources" folder, trying two spellings of its name in
 * turn, and falls back to the project's plug-ins folder when neither is found.
 */
#include "MainWindow/VandelPluginResources.h"

#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"

FString GetPluginResourcePath(const FString& FileName)
{
	for (const TCHAR* const PluginName : {TEXT("vandel"), TEXT("Vandel")})
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(PluginName);
		if (Plugin.IsValid() && !Plugin->GetBaseDir().IsEmpty())
		{
			return FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources"), FileName);
		}
	}
	return FPaths::Combine(FPaths::ProjectPluginsDir(), TEXT("vandel/Resources"), FileName);
}
