/*
 * Passes a component's world placement, attachment socket, size and sub-image to its owner's
 * sampler and keeps the slot it gets back. Play start, editor edits and editor moves all lead to
 * UpdateDecal, and destruction gives the slot back.
 */
#include "MerrowInstance.h"

#include "GameFramework/Actor.h"
#include "MerrowSampler.h"

UMerrowInstance::UMerrowInstance(const FObjectInitializer& ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = false;
}

UMerrowSampler* UMerrowInstance::GetSampler() const
{
	const AActor* Owner = GetOwner();
	return Owner ? Owner->GetComponentByClass<UMerrowSampler>() : nullptr;
}

void UMerrowInstance::UpdateDecal()
{
	check(IsInGameThread());
	const AActor* Owner = GetOwner();
	// Templates, ownerless components and actors being destroyed are turned away before a sampler
	// is looked up.
	if (IsTemplate() || !Owner || Owner->IsActorBeingDestroyed())
	{
		UE_LOG(LogTemp, Warning, TEXT("IsTemplate"));
		return;
	}
	UMerrowSampler* Sampler = GetSampler();
	if (!Sampler)
	{
		return;
	}
	// A refused spawn returns the slot it was given, so Index keeps its value then.
	Index = Sampler->SpawnDecal(GetComponentLocation(), GetComponentQuat(), GetAttachSocketName(), Size, SubUV, Index);
}

void UMerrowInstance::BeginPlay()
{
	Super::BeginPlay();
	UpdateDecal();
}

#if WITH_EDITOR
void UMerrowInstance::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	UpdateDecal();
}

void UMerrowInstance::PostEditComponentMove(bool bFinished)
{
	Super::PostEditComponentMove(bFinished);
	UpdateDecal();
}
#endif

void UMerrowInstance::DestroyComponent(bool bPromoteChildren)
{
	// The slot is freed before the base call, while the component still belongs to the owner
	// through which the sampler is found.
	if (UMerrowSampler* Sampler = GetSampler())
	{
		Sampler->RemoveDecal(Index);
	}
	Super::DestroyComponent(bPromoteChildren);
}

void UMerrowInstance::CreateRenderState_Concurrent(FRegisterComponentContext* Context)
{
	Super::CreateRenderState_Concurrent(Context);
}
