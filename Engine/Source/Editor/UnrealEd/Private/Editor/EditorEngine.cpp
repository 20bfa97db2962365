#include "Editor.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Selection.h"
#include "Subsystems/AssetEditorSubsystem.h"

UEditorEngine* GEditor = nullptr;

void UEditorEngine::Init(IEngineLoop* InEngineLoop)
{
	EditorWorldContext.SetCurrentWorld(UWorld::CreateWorld(EWorldType::Editor, false, TEXT("EditorWorld")));
	SelectedActors = NewObject<USelection>(this, TEXT("SelectedActors"));
	EditorSubsystems.Add(NewObject<UAssetEditorSubsystem>(this));
}

void UEditorEngine::PreExit()
{
	if (UWorld* World = EditorWorldContext.World())
	{
		World->DestroyWorld(false);
		EditorWorldContext.SetCurrentWorld(nullptr);
	}
	for (UEditorSubsystem* Subsystem : EditorSubsystems)
	{
		Subsystem->Deinitialize();
	}
	EditorSubsystems.Empty();
}

void UEditorEngine::SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs, bool WarnAboutManyActors)
{
	if (SelectedActors)
	{
		SelectedActors->DeselectAll();
	}
}

void UEditorEngine::SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden, bool bForceRefresh)
{
	if (!Actor || !SelectedActors)
	{
		return;
	}
	if (bInSelected)
	{
		SelectedActors->Select(Actor);
	}
	else
	{
		SelectedActors->Deselect(Actor);
	}
}

UEditorSubsystem* UEditorEngine::GetEditorSubsystemBase(UClass* SubsystemClass) const
{
	for (UEditorSubsystem* Subsystem : EditorSubsystems)
	{
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}
