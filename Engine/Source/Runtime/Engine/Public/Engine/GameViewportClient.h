#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameViewportClient.generated.h"

class FViewport;

/** The viewport client of the game or of a play-in-editor session. */
UCLASS(Transient)
class ENGINE_API UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	/** The viewport the session draws into; null while it has none. */
	FViewport* Viewport = nullptr;
};
