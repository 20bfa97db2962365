/*
 * Gives notify states their base behaviour: a display name derived from the class name, a lookup
 * of the sequence that contains them, and counters of the begin, tick and end calls that reach the
 * base methods.
 */
#include "Animation/AnimNotifies/AnimNotifyState.h"

#include "Animation/AnimSequenceBase.h"
#include "UObject/Class.h"

UAnimNotifyState::UAnimNotifyState() = default;

FString UAnimNotifyState::GetNotifyName_Implementation() const
{
	FString Name = GetClass()->GetName();
	// For example, AnimNotifyState_Trail_C becomes Trail; a name without these parts is kept
	// whole.
	Name.RemoveFromEnd(TEXT("_C"));
	Name.RemoveFromStart(TEXT("AnimNotifyState_"));
	return Name;
}

void UAnimNotifyState::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float TotalDuration,
	const FAnimNotifyEventReference& EventReference)
{
	++StandInNumBaseBeginCalls;
}

void UAnimNotifyState::NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float FrameDeltaTime,
	const FAnimNotifyEventReference& EventReference)
{
	++StandInNumBaseTickCalls;
}

void UAnimNotifyState::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
	const FAnimNotifyEventReference& EventReference)
{
	++StandInNumBaseEndCalls;
}

UObject* UAnimNotifyState::GetContainingAsset() const
{
	// Searches up the outer chain, giving null outside a sequence.
	return GetTypedOuter<UAnimSequenceBase>();
}
