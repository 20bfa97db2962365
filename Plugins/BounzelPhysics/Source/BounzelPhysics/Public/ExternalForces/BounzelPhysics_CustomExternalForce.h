// An external force written as a Blueprint.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BounzelPhysics_CustomExternalForce.generated.h"

/** Blueprint で実装する外力。
 An external force implemented in a Blueprint. */
UCLASS(Abstract, Blueprintable, EditInlineNew)
class BOUNZELPHYSICS_API UBounzelPhysics_CustomExternalForce : public UObject
{
	GENERATED_BODY()
};
