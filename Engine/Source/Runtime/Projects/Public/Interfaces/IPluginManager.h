#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginDescriptor.h"

enum class EPluginType : uint8
{
	Engine,
	Enterprise,
	Project,
	External,
	Mod,
};

enum class EPluginLoadedFrom : uint8
{
	Engine,
	Project,
};

// One plug-in found on disk. Folders are absolute and use "/".
class IPlugin : public TSharedFromThis<IPlugin>
{
public:
	virtual ~IPlugin() = default;

	// The descriptor's file name without extension, e.g. "vandel".
	virtual const FString& GetName() const = 0;
	virtual const FString& GetFriendlyName() const = 0;
	virtual const FString& GetDescriptorFileName() const = 0;
	// The folder that holds the descriptor.
	virtual FString GetBaseDir() const = 0;
	virtual FString GetContentDir() const = 0;
	// Where the plug-in's content is mounted: "/<Name>/".
	virtual FString GetMountedAssetPath() const = 0;
	virtual EPluginType GetType() const = 0;
	virtual EPluginLoadedFrom GetLoadedFrom() const = 0;
	virtual bool IsEnabled() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

/**
 * Finds plug-ins below the current project's Plugins folder and any search path added, decides which are enabled
 * (the project's "Plugins" list first, then the descriptor's EnabledByDefault; project plug-ins default to enabled),
 * mounts the content of the enabled ones and loads their modules phase by phase.
 */
class IPluginManager
{
public:
	virtual ~IPluginManager() = default;

	// Mounts a content root ("/<Name>/") on a folder; bound by whoever owns the package names, since this module does not.
	DECLARE_DELEGATE_TwoParams(FRegisterMountPointDelegate, const FString& /* RootPath */,
		const FString& /* ContentPath */);

	static PROJECTS_API IPluginManager& Get();

	// Reads every descriptor again.
	virtual void RefreshPluginsList() = 0;
	// False when the folder is searched already.
	virtual bool AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh = true) = 0;

	virtual void SetRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate) = 0;

	// First mounts the content of every enabled plug-in that can contain content and is not mounted yet (when the mount
	// delegate is bound), so that the modules find it as they start; then loads the modules of every enabled plug-in
	// that belong to the phase. False when one of them failed to load.
	virtual bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) = 0;

	// Any plug-in found, enabled or not; names compare without case.
	virtual TSharedPtr<IPlugin> FindPlugin(const FStringView Name) = 0;
	virtual TSharedPtr<IPlugin> FindPlugin(const ANSICHAR* Name) = 0;
	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPluginsWithContent() const = 0;
};
