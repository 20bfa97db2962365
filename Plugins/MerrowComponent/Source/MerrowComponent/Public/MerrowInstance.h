#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "MerrowInstance.generated.h"

class UMerrowSampler;

/**
 * Stands for one decal of its owner's sampler: wherever it is placed and attached (a bone or a socket of a skeletal
 * mesh), the decal takes its world location and rotation. It places the decal when play begins and after edits and
 * moves in the editor, and frees the slot when it is destroyed.
 */
UCLASS(ClassGroup = (Rendering), meta = (BlueprintSpawnableComponent), BlueprintType, Blueprintable,
	HideCategories = (Collision, Object, Physics, Activation, "Components|Activation", Mobility, Trigger,
		PhysicsVolume))
class MERROWCOMPONENT_API UMerrowInstance : public USceneComponent
{
	GENERATED_BODY()

public:
	UMerrowInstance(const FObjectInitializer& ObjectInitializer);

	// The sampler slot of the decal; -1 asks for an automatic slot at the next placement.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Merrow", meta = (ExposeOnSpawn = "true"))
	int32 Index = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Merrow", meta = (ExposeOnSpawn = "true"))
	int32 SubUV = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Merrow", meta = (ExposeOnSpawn = "true"))
	float Size = 10.0f;

#if WITH_EDITOR
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
	virtual void CreateRenderState_Concurrent(FRegisterComponentContext* Context) override;
	virtual void BeginPlay() override;
	virtual void DestroyComponent(bool bPromoteChildren = false) override;
#if WITH_EDITOR
	virtual void PostEditComponentMove(bool bFinished) override;
#endif

	// The owner's first sampler; null without an owner or a sampler.
	UFUNCTION(BlueprintCallable, BlueprintPure = false, Category = "Merrow")
	UMerrowSampler* GetSampler() const;

	// Places this instance's decal in the sampler, or moves it within its slot.
	UFUNCTION(BlueprintCallable, Category = "Merrow")
	void UpdateDecal();
};
