/*
 * Adds a configured list of external forces to the BounzelPhysics nodes of a mesh, once, when an
 * animation reaches the notify. Notify passes the list, the tag filter and itself as owner to the
 * shared AddForces helper with the one-shot flag set, so there is no matching end step. In the
 * editor, asset validation sends the same list through ValidateForces, which warns about entries
 * that hold no force.
 */
#include "AnimNotifies/AnimNotify_BounzelPhysicsAddExternalForce.h"

#include "AnimNotifies/BounzelPhysicsNotifyHelpers.h"
#include "Animation/AnimSequenceBase.h"

UAnimNotify_BounzelPhysicsAddExternalForce::UAnimNotify_BounzelPhysicsAddExternalForce()
{
#if WITH_EDITORONLY_DATA
	// NotifyColor exists only in builds with editor-only data; without the guard a cooked build
	// would not compile.
	NotifyColor = FColor(255, 170, 0, 255);
#endif
}

FString UAnimNotify_BounzelPhysicsAddExternalForce::GetNotifyName_Implementation() const
{
	return TEXT("BZ: Add ExternalForce");
}

void UAnimNotify_BounzelPhysicsAddExternalForce::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
	const FAnimNotifyEventReference& EventReference)
{
	// Without a mesh there are no nodes to reach, and the parent's Notify is skipped as well.
	if (!MeshComp)
	{
		return;
	}
	// One-shot forces leave the nodes by themselves after one step; nothing removes them by owner.
	BounzelPhysicsNotify::AddForces(MeshComp, AdditionalExternalForces, this, FilterTags, bFilterExactMatch, true);
	// Runs last, so a Blueprint subclass that handles Received_Notify does so after the forces
	// were passed on.
	Super::Notify(MeshComp, Animation, EventReference);
}

#if WITH_EDITOR
void UAnimNotify_BounzelPhysicsAddExternalForce::ValidateAssociatedAssets()
{
	BounzelPhysicsNotify::ValidateForces(GetContainingAsset(), AdditionalExternalForces,
		NSLOCTEXT("AnimNotify", "ExternalForce_ShouldSet",
			" AnimNotify(BounzelPhysics_AddExternalForce) doesn't have a valid ExternalForce in {0}"));
}
#endif
