#include "HostEditorShell.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "Framework/Application/SlateApplication.h"
#include "Interfaces/IMainFrameModule.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

void StartEditorShell()
{
	GEditor = NewObject<UEditorEngine>(GetTransientPackage(), FName(TEXT("EditorEngine")));
	GEditor->AddToRoot();
	GEditor->Init();
	FSlateApplication::Create();
	// Loaded before the plug-ins, so that their menu start-up callbacks run on the first engine frame.
	FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
}

void CreateMainFrame()
{
	IMainFrameModule::Get().CreateDefaultMainFrame(false, false);
}

void ShutdownEditorShell()
{
	// Closes every window before the modules go, so no widget or delegate outlives the library that made it.
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Shutdown();
	}
	if (GEditor)
	{
		GEditor->Trans->Reset(FText::GetEmpty());
		GEditor->RemoveFromRoot();
		GEditor = nullptr;
	}
}
