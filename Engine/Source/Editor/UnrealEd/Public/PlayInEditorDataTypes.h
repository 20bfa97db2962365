#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "Templates/SubclassOf.h"

enum class EPlaySessionWorldType : uint8
{
	PlayInEditor,
	SimulateInEditor
};

/** What a play session asked of the editor should start with; defaults play in the editor with the editor's settings. */
struct FRequestPlaySessionParams
{
	FRequestPlaySessionParams() = default;

	/** Replaces the world's game mode for this session when set. */
	TSubclassOf<AGameModeBase> GameModeOverride;
	/** Replaces the map to play when not empty. */
	FString GlobalMapOverride;
	EPlaySessionWorldType WorldType = EPlaySessionWorldType::PlayInEditor;
};
