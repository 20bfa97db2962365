// A notify state that overrides the alpha of the BounzelPhysics nodes of the playing mesh for its window.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "GameplayTagContainer.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "AnimNotifyState_BounzelPhysicsSetAlpha.generated.h"

UENUM(BlueprintType)
enum class EBounzelPhysicsSetAlphaSource : uint8
{
	/** Use a float curve from the playing animation. */
	Curve = 0,
	/** Use a constant value. */
	Constant = 1,
};

/**
 * Adjusts how strongly the physics acts during the animation, by an animation curve or a constant, and puts the
 * previous alpha back when the window ends.
 */
UCLASS(Blueprintable, meta = (DisplayName = "BounzelPhysics: Set Alpha (Override)"))
class BOUNZELPHYSICS_API UAnimNotifyState_BounzelPhysicsSetAlpha : public UAnimNotifyState
{
	GENERATED_BODY()

public:
	UAnimNotifyState_BounzelPhysicsSetAlpha();

	virtual FString GetNotifyName_Implementation() const override;
	virtual void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float TotalDuration,
		const FAnimNotifyEventReference& EventReference) override;
	virtual void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float FrameDeltaTime,
		const FAnimNotifyEventReference& EventReference) override;
	virtual void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
		const FAnimNotifyEventReference& EventReference) override;
#if WITH_EDITOR
	virtual void ValidateAssociatedAssets() override;
#endif

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Alpha")
	EBounzelPhysicsSetAlphaSource Source = EBounzelPhysicsSetAlphaSource::Curve;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Alpha",
		meta = (EditCondition = "Source == EBounzelPhysicsSetAlphaSource::Curve", EditConditionHides))
	FName CurveName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Alpha",
		meta = (ClampMin = "0.0", ClampMax = "1.0", EditCondition = "Source == EBounzelPhysicsSetAlphaSource::Curve",
			EditConditionHides))
	float DefaultAlphaIfNoCurve = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Alpha",
		meta = (ClampMin = "0.0", ClampMax = "1.0", EditCondition = "Source == EBounzelPhysicsSetAlphaSource::Constant",
			EditConditionHides))
	float ConstantAlpha = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Filter")
	FGameplayTagContainer FilterTags;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Filter")
	bool bFilterExactMatch = false;

private:
	float ResolveAlpha(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) const;

	// The alpha each component had when its window began; one notify object serves every mesh that plays the animation.
	TMap<TWeakObjectPtr<USkeletalMeshComponent>, float> SavedAlphas;
};
