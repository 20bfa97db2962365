#pragma once

#include "CoreMinimal.h"
#include "ProjectDescriptor.h"

// The project the editor works on: its .uproject file decides which plug-ins are enabled.
class IProjectManager
{
public:
	virtual ~IProjectManager() = default;

	static PROJECTS_API IProjectManager& Get();

	// Reads the file (logging why it cannot be read), makes it the current project and finds its plug-ins again.
	virtual bool LoadProjectFile(const FString& ProjectFile) = 0;
	// Null until a project is loaded.
	virtual const FProjectDescriptor* GetCurrentProject() const = 0;
};
