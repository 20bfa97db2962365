#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifyQueue.h"
#include "UObject/Object.h"
#include "AnimNotifyState.generated.h"

class UAnimSequenceBase;
class USkeletalMeshComponent;

/**
 * An event with a duration placed on an animation: begin, a tick per frame while it lasts, end. The base handlers do
 * nothing but count their calls (stand-in only).
 */
UCLASS(Abstract, Blueprintable, Const, HideCategories = Object, CollapseCategories, EditInlineNew)
class ENGINE_API UAnimNotifyState : public UObject
{
	GENERATED_BODY()

public:
	UAnimNotifyState();

	UFUNCTION(BlueprintNativeEvent)
	FString GetNotifyName() const;

	virtual void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float TotalDuration,
		const FAnimNotifyEventReference& EventReference);
	virtual void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float FrameDeltaTime,
		const FAnimNotifyEventReference& EventReference);
	virtual void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
		const FAnimNotifyEventReference& EventReference);
	virtual void ValidateAssociatedAssets() {}
	UObject* GetContainingAsset() const;

#if WITH_EDITORONLY_DATA
	UPROPERTY()
	FColor NotifyColor = FColor(200, 200, 255, 255);
#endif

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnimNotify)
	bool bShouldFireInEditor = true;

private:
	// Stand-in only: calls of the base handlers, read through Testing/StandInAnimNotifyCalls.h.
	friend struct FStandInAnimNotifyCalls;
	mutable int32 StandInNumBaseBeginCalls = 0;
	mutable int32 StandInNumBaseTickCalls = 0;
	mutable int32 StandInNumBaseEndCalls = 0;
};
