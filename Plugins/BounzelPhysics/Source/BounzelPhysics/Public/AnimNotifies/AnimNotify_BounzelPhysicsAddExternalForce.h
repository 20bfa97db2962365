// A notify that adds one-shot external forces to the BounzelPhysics nodes of the playing mesh.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "GameplayTagContainer.h"
#include "StructUtils/InstancedStruct.h"
#include "AnimNotify_BounzelPhysicsAddExternalForce.generated.h"

/**
 * Adds external forces to the BounzelPhysics nodes when triggered, filterable by tag.
 */
UCLASS(Blueprintable, meta = (DisplayName = "BounzelPhysics: Add ExternalForce"))
class BOUNZELPHYSICS_API UAnimNotify_BounzelPhysicsAddExternalForce : public UAnimNotify
{
	GENERATED_BODY()

public:
	UAnimNotify_BounzelPhysicsAddExternalForce();

	virtual FString GetNotifyName_Implementation() const override;
	virtual void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
		const FAnimNotifyEventReference& EventReference) override;
#if WITH_EDITOR
	virtual void ValidateAssociatedAssets() override;
#endif

	/** Additional external forces to be applied to the skeletal mesh component. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "ExternalForce",
		meta = (BaseStruct = "/Script/BounzelPhysics.BounzelPhysics_ExternalForce", ExcludeBaseStruct))
	TArray<FInstancedStruct> AdditionalExternalForces;

	/** Tags used to filter which external forces are applied. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "ExternalForce")
	FGameplayTagContainer FilterTags;

	/** Whether to filter tags to exact matches (if False, parent tags will also be included). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "ExternalForce")
	bool bFilterExactMatch = false;
};
