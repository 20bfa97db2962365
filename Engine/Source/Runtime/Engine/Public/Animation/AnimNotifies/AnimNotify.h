#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifyQueue.h"
#include "UObject/Object.h"
#include "AnimNotify.generated.h"

class UAnimSequenceBase;
class USkeletalMeshComponent;

/**
 * A one-off event placed on an animation. Subclasses override Notify; the base handler does nothing but count its
 * calls (stand-in only), so tests can tell whether an override called it.
 */
UCLASS(Abstract, Blueprintable, Const, HideCategories = Object, CollapseCategories, EditInlineNew)
class ENGINE_API UAnimNotify : public UObject
{
	GENERATED_BODY()

public:
	UAnimNotify();

	UFUNCTION(BlueprintNativeEvent)
	FString GetNotifyName() const;

	virtual void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
		const FAnimNotifyEventReference& EventReference);
	// Editor check of the assets the notify refers to.
	virtual void ValidateAssociatedAssets() {}
	// The animation asset this notify belongs to (its outer chain); null when it belongs to none.
	UObject* GetContainingAsset() const;

#if WITH_EDITORONLY_DATA
	UPROPERTY()
	FColor NotifyColor = FColor(255, 200, 200, 255);
#endif

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnimNotify)
	bool bShouldFireInEditor = true;

private:
	// Stand-in only: calls of the base Notify, read through Testing/StandInAnimNotifyCalls.h.
	friend struct FStandInAnimNotifyCalls;
	mutable int32 StandInNumBaseNotifyCalls = 0;
};
