/*
 * Applies external forces to a mesh component for the length of a notify window. NotifyBegin adds
 * them and NotifyEnd removes them, with this notify object passed to both calls to identify whose
 * forces they are. Without a component, both return before reaching the base class.
 */
#include "AnimNotifies/AnimNotifyState_BounzelPhysicsAddExternalForce.h"

#include "AnimNotifies/BounzelPhysicsNotifyHelpers.h"
#include "Animation/AnimSequenceBase.h"
#include "BounzelPhysicsLibrary.h"

UAnimNotifyState_BounzelPhysicsAddExternalForce::UAnimNotifyState_BounzelPhysicsAddExternalForce()
{
#if WITH_EDITORONLY_DATA
	NotifyColor = FColor(255, 170, 0, 255);
#endif
}

FString UAnimNotifyState_BounzelPhysicsAddExternalForce::GetNotifyName_Implementation() const
{
	return TEXT("BZ: Add ExternalForce");
}

void UAnimNotifyState_BounzelPhysicsAddExternalForce::NotifyBegin(USkeletalMeshComponent* MeshComp,
	UAnimSequenceBase* Animation, float TotalDuration, const FAnimNotifyEventReference& EventReference)
{
	if (!MeshComp)
	{
		return;
	}
	BounzelPhysicsNotify::AddForces(MeshComp, AdditionalExternalForces, this, FilterTags, bFilterExactMatch, false);
	Super::NotifyBegin(MeshComp, Animation, TotalDuration, EventReference);
}

void UAnimNotifyState_BounzelPhysicsAddExternalForce::NotifyEnd(USkeletalMeshComponent* MeshComp,
	UAnimSequenceBase* Animation, const FAnimNotifyEventReference& EventReference)
{
	if (!MeshComp)
	{
		return;
	}
	// The key and filters must match those given at the start, or the removal may not reach the
	// forces that were added.
	UBounzelPhysicsLibrary::RemoveExternalForcesFromComponent(MeshComp, this, FilterTags, bFilterExactMatch);
	Super::NotifyEnd(MeshComp, Animation, EventReference);
}

#if WITH_EDITOR
// Hands the containing asset and the force list to the shared check, along with the warning text
// for this notify.
void UAnimNotifyState_BounzelPhysicsAddExternalForce::ValidateAssociatedAssets()
{
	BounzelPhysicsNotify::ValidateForces(GetContainingAsset(), AdditionalExternalForces,
		NSLOCTEXT("AnimNotify", "ExternalForce_ShouldSet",
			" AnimNotifyState(BounzelPhysics_AddExternalForce) doesn't have a valid ExternalForce in {0}"));
}
#endif
