#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IProjectManager.h"

class FProjectManager final : public IProjectManager
{
public:
	static FProjectManager& Get();

	virtual bool LoadProjectFile(const FString& ProjectFile) override;
	virtual const FProjectDescriptor* GetCurrentProject() const override;

	// The folder of the current project's file; empty until a project is loaded.
	const FString& GetProjectDir() const { return ProjectDir; }

private:
	TUniquePtr<FProjectDescriptor> CurrentProject;
	FString ProjectDir;
};
