// The headless editor: opens a project, loads its enabled plug-ins' modules phase by phase, lists modules and runs
// automation tests, then shuts every module down in the reverse order.
#include "CoreMinimal.h"
#include "HostAutomation.h"
#include "HostEngineLoop.h"
#include "HostCommandLine.h"
#include "HostEditorShell.h"
#include "HostOutput.h"
#include "HostProject.h"
#include "Misc/StandInEngineLoop.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorHost, Log, All);

namespace
{
	enum EHostExitCode : int
	{
		Success = 0,
		TestsFailed = 1,
		StartupFailed = 2,
	};

	constexpr double BackgroundTasksTimeoutSeconds = 60.0;

	const TCHAR* const Usage = TEXT(
		"Usage: EditorHost [-project=DIR] [-list-modules] [-list-tests[=FILTER]] [-run-tests=FILTER] [-log-all]\n")
		TEXT("FILTER: test-name prefixes separated by \"+\", e.g. Vandel+BounzelPhysics.Simulation\n") TEXT(
			"-log-all: every test's log as it comes; by default only a failing test's output is shown, below its result");

	int Run(const FHostCommandLine& CommandLine)
	{
		FString ProjectFile;
		FString Error;
		if (!FindProjectFile(CommandLine.Project, ProjectFile, Error))
		{
			UE_LOG(LogEditorHost, Error, TEXT("%s"), *Error);
			return StartupFailed;
		}
		StartEditorShell();
		if (!LoadProjectModules(ProjectFile))
		{
			UE_LOG(LogEditorHost, Error, TEXT("The plug-ins of %s could not all be loaded"), *ProjectFile);
			return StartupFailed;
		}
		CreateMainFrame();
		// The engine has run a frame before anything uses it: GFrameCounter is 1, start-up's game-thread work is done.
		FStandInEngineLoop::Tick(HostFrameSeconds);
		if (CommandLine.bListModules)
		{
			ListLoadedModules();
		}
		if (CommandLine.bListTests)
		{
			ListAutomationTests(CommandLine.ListFilters);
		}
		if (CommandLine.bRunTests && !RunAutomationTests(CommandLine.RunFilters, CommandLine.bLogAll))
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
	// Work still queued runs while the modules whose code it calls are loaded.
	if (!FStandInEngineLoop::WaitForBackgroundTasks(BackgroundTasksTimeoutSeconds))
	{
		UE_LOG(LogEditorHost, Error, TEXT("Background tasks were still running after %.0f seconds"),
			BackgroundTasksTimeoutSeconds);
	}
	FStandInEngineLoop::PumpGameThread();
	ShutdownEditorShell();
	FModuleManager::Get().UnloadModulesAtShutdown();
	return ExitCode;
}
