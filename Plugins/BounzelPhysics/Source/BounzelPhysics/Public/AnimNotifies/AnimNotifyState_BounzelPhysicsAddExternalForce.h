// A notify state that adds external forces to the BounzelPhysics nodes of the playing mesh for its window.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "GameplayTagContainer.h"
#include "StructUtils/InstancedStruct.h"
#include "AnimNotifyState_BounzelPhysicsAddExternalForce.generated.h"

/**
 * Adds external forces to the BounzelPhysics nodes for the notify's duration: added on begin, removed on end,
 * filterable by tag.
 */
UCLASS(Blueprintable, meta = (DisplayName = "BounzelPhysics: Add ExternalForce"))
class BOUNZELPHYSICS_API UAnimNotifyState_BounzelPhysicsAddExternalForce : public UAnimNotifyState
{
	GENERATED_BODY()

public:
	UAnimNotifyState_BounzelPhysicsAddExternalForce();

	virtual FString GetNotifyName_Implementation() const override;
	virtual void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float TotalDuration,
		const FAnimNotifyEventReference& EventReference) override;
	virtual void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
		const FAnimNotifyEventReference& EventReference) override;
#if WITH_EDITOR
	virtual void ValidateAssociatedAssets() override;
#endif

	/** Additional external forces to be applied to the skeletal mesh component. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "ExternalForce",
		meta = (BaseStruct = "/Script/BounzelPhysics.BounzelPhysics_ExternalForce", ExcludeBaseStruct))
	TArray<FInstancedStruct> AdditionalExternalForces;

	/** Tags used to filter which external forces are applied. If empty, all nodes are applied. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "ExternalForce")
	FGameplayTagContainer FilterTags;

	/** Whether to filter tags to exact matches (if False, parent tags will also be included). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "ExternalForce")
	bool bFilterExactMatch = false;
};
