#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "GameFramework/Pawn.h"
#include "Templates/SubclassOf.h"
#include "GameModeBase.generated.h"

/** The rules of a game: among them, which pawn class a player is given when play starts. */
UCLASS(Blueprintable)
class ENGINE_API AGameModeBase : public AInfo
{
	GENERATED_BODY()

public:
	/** The class of the pawn spawned for players. */
	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly, Category = Classes)
	TSubclassOf<APawn> DefaultPawnClass;
};
