#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "AnimTypes.generated.h"

// Weights at or below this do not count.
#define ZERO_ANIMWEIGHT_THRESH (0.00001f)

struct FAnimWeight
{
	static bool IsRelevant(float InWeight) { return InWeight > ZERO_ANIMWEIGHT_THRESH; }
	static bool IsFullWeight(float InWeight) { return InWeight >= 1.f - ZERO_ANIMWEIGHT_THRESH; }
	static float GetSmallestRelevantWeight() { return 2.f * ZERO_ANIMWEIGHT_THRESH; }
};

/** The space a bone controller's transform is given in. */
UENUM()
enum EBoneControlSpace : int
{
	BCS_WorldSpace UMETA(DisplayName = "World Space"),
	BCS_ComponentSpace UMETA(DisplayName = "Component Space"),
	BCS_ParentBoneSpace UMETA(DisplayName = "Parent Bone Space"),
	BCS_BoneSpace UMETA(DisplayName = "Bone Space"),
	BCS_MAX,
};
