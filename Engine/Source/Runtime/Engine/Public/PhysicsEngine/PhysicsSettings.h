#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PhysicsSettings.generated.h"

/** Project-wide physics settings, read from the engine configuration. */
UCLASS(config = Engine, defaultconfig, meta = (DisplayName = "Physics"))
class ENGINE_API UPhysicsSettings : public UObject
{
	GENERATED_BODY()

public:
	static UPhysicsSettings* Get() { return GetMutableDefault<UPhysicsSettings>(); }

	// Gravity along Z, in cm/s² (negative: down).
	UPROPERTY(config, EditAnywhere, Category = Constants)
	float DefaultGravityZ = -980.f;
};
