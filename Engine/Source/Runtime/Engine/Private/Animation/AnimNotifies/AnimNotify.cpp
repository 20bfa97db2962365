#include "Animation/AnimNotifies/AnimNotify.h"

#include "Animation/AnimSequenceBase.h"
#include "UObject/Class.h"

UAnimNotify::UAnimNotify() = default;

FString UAnimNotify::GetNotifyName_Implementation() const
{
	// The class name without the generated-class suffix and the AnimNotify_ prefix, as the editor shows it.
	FString Name = GetClass()->GetName();
	Name.RemoveFromEnd(TEXT("_C"));
	Name.RemoveFromStart(TEXT("AnimNotify_"));
	return Name;
}

void UAnimNotify::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
	const FAnimNotifyEventReference& EventReference)
{
	++StandInNumBaseNotifyCalls;
}

UObject* UAnimNotify::GetContainingAsset() const
{
	return GetTypedOuter<UAnimSequenceBase>();
}
