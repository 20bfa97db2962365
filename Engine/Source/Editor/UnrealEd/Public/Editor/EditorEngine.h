#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Subsystems/EditorSubsystem.h"
#include "UObject/Casts.h"
#include "UObject/Object.h"
#include "EditorEngine.generated.h"

class AActor;
class IEngineLoop;
class USelection;

/**
 * The editor: its level world, the actor selection and the editor subsystems. The stand-in editor has no play
 * session, so the editor world context is the only one.
 */
UCLASS(Transient)
class UNREALED_API UEditorEngine : public UObject
{
	GENERATED_BODY()

public:
	/** Creates the editor world, the selection and the editor subsystems. */
	void Init(IEngineLoop* InEngineLoop);
	/** Destroys the editor world and ends the subsystems. */
	void PreExit();

	FWorldContext& GetEditorWorldContext(bool bEnsureIsGWorld = false) { return EditorWorldContext; }

	USelection* GetSelectedActors() const { return SelectedActors; }
	/** Deselects every actor; bNoteSelectionChange tells listeners. */
	void SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs, bool WarnAboutManyActors = true);
	void SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden = false, bool bForceRefresh = false);

	template <typename TSubsystemClass>
	TSubsystemClass* GetEditorSubsystem() const
	{
		return Cast<TSubsystemClass>(GetEditorSubsystemBase(TSubsystemClass::StaticClass()));
	}
	UEditorSubsystem* GetEditorSubsystemBase(UClass* SubsystemClass) const;

private:
	FWorldContext EditorWorldContext;
	UPROPERTY()
	TObjectPtr<USelection> SelectedActors;
	UPROPERTY()
	TArray<TObjectPtr<UEditorSubsystem>> EditorSubsystems;
};
