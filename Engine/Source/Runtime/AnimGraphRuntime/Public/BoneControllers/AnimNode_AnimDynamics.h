#pragma once

#include "CoreMinimal.h"
#include "AnimNode_AnimDynamics.generated.h"

/** Which side of a spherical limit a simulated body keeps to. */
UENUM(BlueprintType)
enum class ESphericalLimitType : uint8
{
	// The body stays inside the sphere.
	Inner,
	// The body stays outside the sphere.
	Outer,
};
