/*
 * Holds the current project and its folder, and has the plug-in list rebuilt after each successful
 * load.
 */
#include "ProjectManager.h"
#include "Interfaces/IPluginManager.h"
#include "PluginFolders.h"

DEFINE_LOG_CATEGORY_STATIC(LogProjectManager, Log, All);

FProjectManager& FProjectManager::Get()
{
	static FProjectManager Manager;
	return Manager;
}

IProjectManager& IProjectManager::Get()
{
	return FProjectManager::Get();
}

bool FProjectManager::LoadProjectFile(const FString& ProjectFile)
{
	// Reading into a separate object means a failed load leaves the previous project and its
	// folder in place.
	TUniquePtr<FProjectDescriptor> Descriptor = MakeUnique<FProjectDescriptor>();
	FText FailReason;
	if (!Descriptor->Load(ProjectFile, FailReason))
	{
		UE_LOG(LogProjectManager, Error, TEXT("Unable to load project %s: %s"), *ProjectFile, *FailReason.ToString());
		return false;
	}
	// This destroys the previous descriptor, so pointers from GetCurrentProject last only until
	// the next successful load. Both members must be set before the refresh, which reads them
	// through this manager.
	CurrentProject = MoveTemp(Descriptor);
	ProjectDir = UE::Projects::Private::GetParentDir(UE::Projects::Private::MakeAbsoluteDir(ProjectFile));
	IPluginManager::Get().RefreshPluginsList();
	return true;
}

const FProjectDescriptor* FProjectManager::GetCurrentProject() const
{
	return CurrentProject.Get();
}
