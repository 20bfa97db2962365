#include "HostEditorShell.h"
#include "Editor.h"
#include "Framework/Application/SlateApplication.h"
#include "Interfaces/IMainFrameModule.h"
#include "Modules/ModuleManager.h"

void StartEditorShell()
{
	FSlateApplication::Create();
	// The editor engine with its level world, as the editor has it before any plug-in loads.
	GEditor = NewObject<UEditorEngine>();
	GEditor->AddToRoot();
	GEditor->Init(nullptr);
	GEngine = GEditor;
	// Loaded before the plug-ins, so that their menu start-up callbacks run on the first engine frame.
	FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
}

void CreateMainFrame()
{
	IMainFrameModule::Get().CreateDefaultMainFrame(false, false);
}

void ShutdownEditorShell()
{
	if (GEditor)
	{
		GEditor->PreExit();
		GEditor->RemoveFromRoot();
		GEditor = nullptr;
		GEngine = nullptr;
	}
	// Closes every window before the modules go, so no widget or delegate outlives the library that made it.
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Shutdown();
	}
}
