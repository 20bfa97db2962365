// The headless editor: opens a project, loads its enabled plug-ins' modules phase by phase, lists modules and runs
// automation tests, then shuts every module down in the reverse order.
#include "CoreMinimal.h"
#include "HostAutomation.h"
#include "HostCommandLine.h"
#include "HostOutput.h"
#include "HostProject.h"
#include "Modules/ModuleManager.h"

namespace
{
	enum EHostExitCode : int
	{
		Success = 0,
		TestsFailed = 1,
		StartupFailed = 2,
	};

	const TCHAR* const Usage = TEXT("Usage: EditorHost [-project=DIR] [-list-modules] [-list-tests[=FILTER]] [-run-tests=FILTER]\n")
		TEXT("FILTER: test-name prefixes separated by \"+\", e.g. Vandel+BounzelPhysics.Simulation");

	int Run(const FHostCommandLine& CommandLine)
	{
		FString ProjectFile;
		FString Error;
		if (!FindProjectFile(CommandLine.Project, ProjectFile, Error))
		{
			UE_LOG(LogTemp, Error, TEXT("%s"), *Error);
			return StartupFailed;
		}
		if (!LoadProjectModules(ProjectFile))
		{
			UE_LOG(LogTemp, Error, TEXT("The plug-ins of %s could not all be loaded"), *ProjectFile);
			return StartupFailed;
		}
		if (CommandLine.bListModules)
		{
			ListLoadedModules();
		}
		if (CommandLine.bListTests)
		{
			ListAutomationTests(CommandLine.ListFilters);
		}
		if (CommandLine.bRunTests && !RunAutomationTests(CommandLine.RunFilters))
		{
			return TestsFailed;
		}
		return Success;
	}
}

int main(int ArgC, char** ArgV)
{
	FHostCommandLine CommandLine;
	FString Error;
	if (!FHostCommandLine::Parse(ArgC, ArgV, TEXT(EDITORHOST_DEFAULT_PROJECT), CommandLine, Error))
	{
		PrintErrorLine(Error);
		PrintErrorLine(Usage);
		return StartupFailed;
	}
	const int ExitCode = Run(CommandLine);
	FModuleManager::Get().UnloadModulesAtShutdown();
	return ExitCode;
}
