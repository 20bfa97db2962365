#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CameraComponent.generated.h"

/** A point of view placed like any scene component. */
UCLASS(ClassGroup = Camera, BlueprintType, meta = (BlueprintSpawnableComponent))
class ENGINE_API UCameraComponent : public USceneComponent
{
	GENERATED_BODY()
};
