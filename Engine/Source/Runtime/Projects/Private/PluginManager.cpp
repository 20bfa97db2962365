/*
 * Keeps the list of plug-ins found on disk and acts on it: reads their descriptors, settles which
 * are enabled and what they lack, mounts their content and loads their modules. RefreshPluginsList
 * rebuilds the list, and the lookups, mounting and loading work on its last result. Added search
 * paths, the mount delegate and the record of mounted roots outlive a refresh. The current project
 * is taken from FProjectManager during the refresh, so a change of project takes effect only with
 * the next one.
 */
#include "Interfaces/IPluginManager.h"
#include "Testing/PluginManagerTesting.h"
#include "PluginFolders.h"
#include "ProjectManager.h"

#include <algorithm>
#include <iterator>

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

using namespace UE::Projects::Private;

namespace
{
	// The engine plug-ins of the stand-in engine. Their modules are engine modules here, always built and loaded on
	// demand, so a plug-in that names one of them as a plug-in it needs finds it.
	const TCHAR* const EnginePlugins[] = {TEXT("Niagara"), TEXT("HairStrands"), TEXT("ChaosClothAsset")};

	// Set by FPluginManagerTesting: while set, the only folders where plug-ins are discovered.
	TOptional<TArray<FString>> TestSearchPaths;

	// Joins a descriptor to its file and holds the two results of a refresh, bEnabled and
	// MissingPlugin, which FPluginManager writes directly. Callers receive it as IPlugin; the
	// manager keeps the concrete type to reach those fields.
	class FPlugin final : public IPlugin
	{
	public:
		FPlugin(const FString& InFileName, const FPluginDescriptor& InDescriptor)
			: Name(GetBaseFileName(InFileName)), FileName(InFileName), Descriptor(InDescriptor)
		{
		}

		virtual const FString& GetName() const override { return Name; }
		virtual const FString& GetFriendlyName() const override
		{
			// Both branches are members, so the returned reference lives as long as the plug-in.
			return Descriptor.FriendlyName.IsEmpty() ? Name : Descriptor.FriendlyName;
		}
		virtual const FString& GetDescriptorFileName() const override { return FileName; }
		virtual FString GetBaseDir() const override { return GetParentDir(FileName); }
		virtual FString GetContentDir() const override { return GetBaseDir() / TEXT("Content"); }
		virtual FString GetMountedAssetPath() const override { return FString(TEXT("/")) + Name + TEXT("/"); }
		virtual EPluginType GetType() const override { return EPluginType::Project; }
		virtual EPluginLoadedFrom GetLoadedFrom() const override { return EPluginLoadedFrom::Project; }
		virtual bool IsEnabled() const override { return bEnabled; }
		virtual bool CanContainContent() const override { return Descriptor.bCanContainContent; }
		virtual const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

		bool bEnabled = false;
		// A plug-in it needs is neither an engine plug-in nor an enabled one: none of its modules load.
		FString MissingPlugin;

	private:
		FString Name;
		FString FileName;
		FPluginDescriptor Descriptor;
	};

	class FPluginManager final : public IPluginManager
	{
	public:
		// The first IPluginManager::Get() call therefore scans the disk. The static manager is
		// still being built at that point, so nothing in a refresh may call IPluginManager::Get().
		FPluginManager() { RefreshPluginsList(); }

		virtual void RefreshPluginsList() override;
		virtual bool AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh) override;
		virtual void SetRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate) override;
		virtual bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) override;
		virtual TSharedPtr<IPlugin> FindPlugin(const FStringView Name) override;
		virtual TSharedPtr<IPlugin> FindPlugin(const ANSICHAR* Name) override;
		virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override;
		virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override;
		virtual TArray<TSharedRef<IPlugin>> GetEnabledPluginsWithContent() const override;

	private:
		void ReadPlugin(const FString& FileName);
		void MountEnabledPluginContent();

		// Returns a new array in list order. Its shared references keep the plug-ins alive even
		// after a refresh drops them from the list.
		template <typename PredicateType>
		TArray<TSharedRef<IPlugin>> CollectPlugins(PredicateType Predicate) const
		{
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Predicate(*Plugin))
				{
					Result.Add(Plugin);
				}
			}
			return Result;
		}
		bool IsEnabledByProject(const FPlugin& Plugin) const;
		FString FindMissingPlugin(const FPlugin& Plugin) const;

		// Absolute folders without duplicates, searched after the project's own Plugins folder.
		TArray<FString> ExtraSearchPaths;
		TArray<TSharedRef<FPlugin>> Plugins;
		FRegisterMountPointDelegate RegisterMountPointDelegate;
		// Content folder per root mounted so far; a root stays mounted when the list is read again.
		TMap<FString, FString> MountedRoots;
	};

	// Works in stages that build on each other: read the descriptors, sort by name, settle
	// bEnabled for the whole list, then look for missing plug-ins.
	void FPluginManager::RefreshPluginsList()
	{
		// Plug-in objects handed out earlier live on with their holders, but later refreshes no
		// longer update them.
		Plugins.Reset();
		TArray<FString> SearchPaths;
		const FString& ProjectDir = FProjectManager::Get().GetProjectDir();
		if (TestSearchPaths.IsSet())
		{
			SearchPaths = TestSearchPaths.GetValue();
		}
		else
		{
			if (!ProjectDir.IsEmpty())
			{
				SearchPaths.Add(ProjectDir / TEXT("Plugins"));
			}
			SearchPaths.Append(ExtraSearchPaths);
		}

		// The order decides between duplicates: ReadPlugin keeps the first of a name, so the
		// project's folder wins over an added search path.
		for (const FString& SearchPath : SearchPaths)
		{
			TArray<FString> FileNames;
			FindPluginDescriptors(SearchPath, FileNames);
			for (const FString& FileName : FileNames)
			{
				ReadPlugin(FileName);
			}
		}
		// Sorting waits until all files are read, so it cannot change which duplicate was found
		// first. Mounting and loading then follow the names, not the folders.
		Plugins.Sort([](const TSharedRef<FPlugin>& A, const TSharedRef<FPlugin>& B)
		{ return A->GetName().Compare(B->GetName(), ESearchCase::IgnoreCase) < 0; });
		for (const TSharedRef<FPlugin>& Plugin : Plugins)
		{
			Plugin->bEnabled = IsEnabledByProject(*Plugin);
		}
		// This needs a pass of its own because FindMissingPlugin looks at bEnabled of other
		// plug-ins: if A needs B, B comes later in the list but must be settled before A is
		// checked.
		for (const TSharedRef<FPlugin>& Plugin : Plugins)
		{
			Plugin->MissingPlugin = Plugin->bEnabled ? FindMissingPlugin(*Plugin) : FString();
			if (!Plugin->MissingPlugin.IsEmpty())
			{
				UE_LOG(LogPluginManager, Error,
					TEXT("Plugin '%s' failed to load because plugin '%s' could not be found"), *Plugin->GetName(),
					*Plugin->MissingPlugin);
			}
		}
	}

	// Goes through the plug-in's own references in order and returns the first one not met, or an
	// empty string when none is lacking. Disabled and optional references do not count.
	FString FPluginManager::FindMissingPlugin(const FPlugin& Plugin) const
	{
		for (const FPluginReferenceDescriptor& Reference : Plugin.GetDescriptor().Plugins)
		{
			if (!Reference.bEnabled || Reference.bOptional)
			{
				continue;
			}
			const bool bEnginePlugin = std::any_of(std::begin(EnginePlugins), std::end(EnginePlugins),
				[&Reference](const TCHAR* Name) { return Reference.Name == Name; });
			const TSharedRef<FPlugin>* Found = Plugins.FindByPredicate(
				[&Reference](const TSharedRef<FPlugin>& Candidate) { return Candidate->GetName() == Reference.Name; });
			// Being found is not enough: a plug-in that is on disk but disabled counts as missing.
			if (!bEnginePlugin && !(Found && (*Found)->IsEnabled()))
			{
				return Reference.Name;
			}
		}
		return FString();
	}

	void FPluginManager::ReadPlugin(const FString& FileName)
	{
		FPluginDescriptor Descriptor;
		FText FailReason;
		// A descriptor that cannot be read costs only this plug-in; the refresh carries on with
		// the next file.
		if (!Descriptor.Load(FileName, FailReason))
		{
			UE_LOG(LogPluginManager, Error, TEXT("Unable to read plugin %s: %s"), *FileName, *FailReason.ToString());
			return;
		}
		TSharedRef<FPlugin> Plugin = MakeShared<FPlugin>(FileName, Descriptor);
		// The lookup comes before the Add, so Existing is always an earlier file. This keeps names
		// unique in the list, and with them the mount roots made from the names.
		if (const TSharedPtr<IPlugin> Existing = FindPlugin(Plugin->GetName()))
		{
			UE_LOG(LogPluginManager, Warning, TEXT("Plugin '%s' is found twice; %s is used, %s is ignored"),
				*Plugin->GetName(), *Existing->GetDescriptorFileName(), *FileName);
			return;
		}
		Plugins.Add(Plugin);
	}

	// The first reference in the project with the plug-in's name decides, whatever the descriptor
	// says. Without a project, or without such a reference, the descriptor decides.
	bool FPluginManager::IsEnabledByProject(const FPlugin& Plugin) const
	{
		if (const FProjectDescriptor* Project = FProjectManager::Get().GetCurrentProject())
		{
			for (const FPluginReferenceDescriptor& Reference : Project->Plugins)
			{
				if (Reference.Name == Plugin.GetName())
				{
					return Reference.bEnabled;
				}
			}
		}
		// Unspecified counts as enabled, so only an explicit false in the descriptor turns the
		// plug-in off here.
		return Plugin.GetDescriptor().EnabledByDefault != EPluginEnabledByDefault::Disabled;
	}

	// Compares normalised folders, so "Extra" and "Extra/" are the same path. With bRefresh false
	// the folder is only recorded, and its plug-ins appear after the next refresh.
	bool FPluginManager::AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh)
	{
		const FString Dir = MakeAbsoluteDir(ExtraDiscoveryPath);
		if (ExtraSearchPaths.Contains(Dir))
		{
			return false;
		}
		ExtraSearchPaths.Add(Dir);
		if (bRefresh)
		{
			RefreshPluginsList();
		}
		return true;
	}

	void FPluginManager::SetRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate)
	{
		RegisterMountPointDelegate = Delegate;
	}

	// Runs at the start of each LoadModulesForEnabledPlugins call, and MountedRoots keeps it from
	// repeating a mount.
	void FPluginManager::MountEnabledPluginContent()
	{
		// Nothing is recorded while the delegate is unbound, so the content is still mounted by
		// the first call after it is bound.
		if (!RegisterMountPointDelegate.IsBound())
		{
			return;
		}
		for (const TSharedRef<FPlugin>& Plugin : Plugins)
		{
			const FString Root = Plugin->GetMountedAssetPath();
			const FString ContentDir = Plugin->GetContentDir();
			const FString* Mounted = MountedRoots.Find(Root);
			// Once "/A/" is mounted on a folder, later calls pass over it. If a refresh finds A in
			// another folder, the two differ and the delegate runs again with the new one.
			if (Plugin->IsEnabled() && Plugin->CanContainContent() && !(Mounted && *Mounted == ContentDir))
			{
				RegisterMountPointDelegate.Execute(Root, ContentDir);
				MountedRoots.Add(Root, ContentDir);
			}
		}
	}

	// Keeps going after a failure, so one plug-in's trouble does not stop the others and the
	// result covers the whole list.
	bool FPluginManager::LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase)
	{
		MountEnabledPluginContent();
		bool bSuccess = true;
		for (const TSharedRef<FPlugin>& Plugin : Plugins)
		{
			if (!Plugin->IsEnabled())
			{
				continue;
			}
			// The refresh has already logged the reason. The result is false for whatever phase is
			// asked for, even one in which the plug-in has no modules.
			if (!Plugin->MissingPlugin.IsEmpty())
			{
				bSuccess = false;
				continue;
			}
			// A new map for each plug-in, so that an error is logged under the plug-in it belongs
			// to.
			TMap<FName, EModuleLoadResult> ModuleLoadErrors;
			FModuleDescriptor::LoadModulesForPhase(LoadingPhase, Plugin->GetDescriptor().Modules, ModuleLoadErrors);
			for (const auto& Error : ModuleLoadErrors)
			{
				UE_LOG(LogPluginManager, Error,
					TEXT("Plugin '%s' failed to load because module '%s' could not be loaded (%s)"), *Plugin->GetName(),
					*Error.Key.ToString(), LexToString(Error.Value));
				bSuccess = false;
			}
		}
		return bSuccess;
	}

	// Searches the list in order; the comparison without case comes from FString's own ==
	// operator.
	TSharedPtr<IPlugin> FPluginManager::FindPlugin(const FStringView Name)
	{
		const FString Wanted(Name);
		for (const TSharedRef<FPlugin>& Plugin : Plugins)
		{
			if (Plugin->GetName() == Wanted)
			{
				return Plugin;
			}
		}
		return nullptr;
	}

	TSharedPtr<IPlugin> FPluginManager::FindPlugin(const ANSICHAR* Name)
	{
		return FindPlugin(FStringView(FString(Name)));
	}

	TArray<TSharedRef<IPlugin>> FPluginManager::GetDiscoveredPlugins()
	{
		return CollectPlugins([](const FPlugin&) { return true; });
	}

	TArray<TSharedRef<IPlugin>> FPluginManager::GetEnabledPlugins()
	{
		return CollectPlugins([](const FPlugin& Plugin) { return Plugin.IsEnabled(); });
	}

	TArray<TSharedRef<IPlugin>> FPluginManager::GetEnabledPluginsWithContent() const
	{
		return CollectPlugins([](const FPlugin& Plugin) { return Plugin.IsEnabled() && Plugin.CanContainContent(); });
	}
}

IPluginManager& IPluginManager::Get()
{
	static FPluginManager Manager;
	return Manager;
}

// Sets the folders before calling Get(), so a manager first built here already scans them. The new
// list replaces the old one, and an empty list still counts as set, which leaves no plug-ins at
// all.
void FPluginManagerTesting::SetSearchPaths(const TArray<FString>& Folders)
{
	TArray<FString> AbsoluteFolders;
	for (const FString& Folder : Folders)
	{
		AbsoluteFolders.Add(MakeAbsoluteDir(Folder));
	}
	TestSearchPaths = MoveTemp(AbsoluteFolders);
	IPluginManager::Get().RefreshPluginsList();
}

// The added search paths were kept while the test folders were in force, so the refresh finds
// their plug-ins again.
void FPluginManagerTesting::ResetSearchPaths()
{
	TestSearchPaths.Reset();
	IPluginManager::Get().RefreshPluginsList();
}
