// What the BounzelPhysics notifies share: adding their forces and reporting problems of their settings.
#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "StructUtils/InstancedStruct.h"

class UAnimSequenceBase;
class USkeletalMeshComponent;

namespace BounzelPhysicsNotify
{
	// Adds copies of Forces to the matching nodes: the notify's own forces belong to an animation asset and must not
	// take on the owner and one-shot flag of a run.
	void AddForces(USkeletalMeshComponent* MeshComp, const TArray<FInstancedStruct>& Forces, UObject* Owner,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch, bool bIsOneShot);

#if WITH_EDITOR
	// A warning in the "AssetCheck" message log with Message, whose {0} becomes the asset's path.
	void ReportAssetWarning(const UAnimSequenceBase& Asset, const FText& Message);

	// One warning for every element of Forces that holds no force, when the notify sits in an animation.
	void ValidateForces(UObject* ContainingAsset, const TArray<FInstancedStruct>& Forces, const FText& Message);
#endif
}
