/*
 * Keeps a tree of components and caches where each one stands in the world. The relative location,
 * rotation and scale are the source, and ComponentToWorld is derived from them and the parent's
 * frame. World setters first convert into that frame; both kinds of setter end in
 * UpdateComponentToWorld, which refreshes the cache and then the children. AttachParent and the
 * parent's AttachChildren mirror each other, so both change together.
 */
#include "Components/SceneComponent.h"

#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"

namespace
{
	// Clears a hit left over from an earlier move; a null pointer means the caller wants no
	// result.
	void ResetSweepResult(FHitResult* OutSweepHitResult)
	{
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
	}
}

USceneComponent::USceneComponent()
{
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// SetupAttachment links components without refreshing ComponentToWorld, so the world transform
	// is worked out here.
	UpdateComponentToWorld();
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	if (!bDestroyingHierarchy)
	{
		// Children stay where they are in the world.
		const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
		// Walks a copy, because each detach removes the child from AttachChildren and would upset
		// a loop over it.
		for (USceneComponent* Child : Children)
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
		DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
}

// The frame that the relative fields are measured in: the socket on the parent, or the world
// without one. The parent answers, so a skinned mesh can return a bone.
FTransform USceneComponent::GetParentFrame() const
{
	return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName, RTS_World) : FTransform::Identity;
}

void USceneComponent::UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	// Transforms apply left to right, so the relative one comes first. Under an unrotated parent
	// at X 100 with scale 2, relative X 10 becomes world X 10 * 2 + 100 = 120.
	ComponentToWorld = GetRelativeTransform() * GetParentFrame();
	OnUpdateTransform(UpdateTransformFlags, Teleport);
	UpdateChildTransforms(UpdateTransformFlags, Teleport);
}

void USceneComponent::UpdateChildTransforms(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	for (USceneComponent* Child : AttachChildren)
	{
		// The added flag marks a move that was inherited from the parent. The call recurses
		// through the whole subtree.
		Child->UpdateComponentToWorld(UpdateTransformFlags | EUpdateTransformFlags::PropagateFromParent, Teleport);
	}
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation.Rotator(), bSweep, OutSweepHitResult, Teleport);
}

// Stores both parts before the single update, so children never see the new location combined with
// the old rotation.
void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	ResetSweepResult(OutSweepHitResult);
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	UpdateComponentToWorld(EUpdateTransformFlags::None, Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	RelativeScale3D = NewScale3D;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	RelativeScale3D = NewTransform.GetScale3D();
	SetRelativeLocationAndRotation(NewTransform.GetTranslation(), NewTransform.Rotator(), bSweep, OutSweepHitResult,
		Teleport);
}

// Turns a world transform into relative fields, the reverse of UpdateComponentToWorld: world X 120
// under an unrotated parent at X 100 with scale 2 is stored as (120 - 100) / 2 = 10.
void USceneComponent::SetWorldTransformInternal(const FTransform& NewWorld)
{
	const FTransform NewRelative = AttachParent ? NewWorld.GetRelativeTransform(GetParentFrame()) : NewWorld;
	RelativeLocation = NewRelative.GetTranslation();
	RelativeRotation = NewRelative.Rotator();
	RelativeScale3D = NewRelative.GetScale3D();
	UpdateComponentToWorld();
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	ResetSweepResult(OutSweepHitResult);
	FTransform NewWorld = ComponentToWorld;
	NewWorld.SetLocation(NewLocation);
	SetWorldTransformInternal(NewWorld);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	ResetSweepResult(OutSweepHitResult);
	FTransform NewWorld = ComponentToWorld;
	NewWorld.SetRotation(NewRotation);
	SetWorldTransformInternal(NewWorld);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	ResetSweepResult(OutSweepHitResult);
	SetWorldTransformInternal(FTransform(NewRotation, NewLocation, ComponentToWorld.GetScale3D()));
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	FTransform NewWorld = ComponentToWorld;
	NewWorld.SetScale3D(NewScale);
	SetWorldTransformInternal(NewWorld);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	ResetSweepResult(OutSweepHitResult);
	SetWorldTransformInternal(NewTransform);
}

AActor* USceneComponent::GetAttachmentRootActor() const
{
	const USceneComponent* Top = this;
	while (Top->AttachParent)
	{
		Top = Top->AttachParent;
	}
	return Top->GetOwner();
}

// Checks strict ancestors: a component is not attached to itself, and null gives false. The attach
// methods use this to refuse cycles, which would make the walks up the parents endless.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
	Parents.Reset();
	for (USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		Parents.Add(Parent);
	}
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		Children.Add(Child);
	}
	// Breadth-first: the list grows while it is walked.
	for (int32 Index = 0; bIncludeAllDescendants && Index < Children.Num(); ++Index)
	{
		// An index stays valid when Add moves the array's storage. With children A and B, where A
		// has child C, the list grows from A, B to A, B, C.
		for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
		{
			Children.Add(Grandchild);
		}
	}
}

// Changes only the links and leaves ComponentToWorld as it was. A null parent just unlinks; the
// component itself or one of its descendants is refused without a change.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		return;
	}
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		InParent->AttachChildren.AddUnique(this);
	}
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
	FName SocketName)
{
	if (!Parent || Parent == this || Parent->IsAttachedTo(this))
	{
		return false;
	}
	const FTransform OldWorld = ComponentToWorld;
	SetupAttachment(Parent, SocketName);
	// Must follow SetupAttachment, because GetParentFrame reads the new parent and socket.
	const FTransform ParentFrame = GetParentFrame();
	const FTransform KeptWorldRelative = OldWorld.GetRelativeTransform(ParentFrame);
	// KeepRelative matches neither branch, so the old relative value stays and now counts from the
	// new parent's frame.
	auto Apply = [](EAttachmentRule Rule, auto& Relative, const auto& KeepWorld, const auto& Snap)
	{
		if (Rule == EAttachmentRule::KeepWorld)
		{
			Relative = KeepWorld;
		}
		else if (Rule == EAttachmentRule::SnapToTarget)
		{
			Relative = Snap;
		}
	};
	Apply(AttachmentRules.LocationRule, RelativeLocation, KeptWorldRelative.GetTranslation(), FVector::ZeroVector);
	Apply(AttachmentRules.RotationRule, RelativeRotation, KeptWorldRelative.Rotator(), FRotator::ZeroRotator);
	// Snapping takes over the parent's scale, hence a relative scale of one.
	Apply(AttachmentRules.ScaleRule, RelativeScale3D, KeptWorldRelative.GetScale3D(), FVector::OneVector);
	UpdateComponentToWorld();
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	// ComponentToWorld still holds the placement from before the detach. Without a parent,
	// relative and world values are the same, so copying a part keeps it in place; a part not
	// copied is now read as a world value.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = ComponentToWorld.GetTranslation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = ComponentToWorld.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = ComponentToWorld.GetScale3D();
	}
	UpdateComponentToWorld();
}

// The name is not looked at: here a socket coincides with the component, which is why component
// space gives identity.
FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	switch (TransformSpace)
	{
	case RTS_Actor:
	{
		const AActor* Actor = GetOwner();
		return Actor ? ComponentToWorld.GetRelativeTransform(Actor->GetActorTransform()) : ComponentToWorld;
	}
	case RTS_Component:
	case RTS_ParentBoneSpace:
		return FTransform::Identity;
	default:
		return ComponentToWorld;
	}
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (!bPropagateToChildren)
	{
		return;
	}
	// Passing true carries the flag to the whole subtree, replacing each descendant's own setting.
	for (USceneComponent* Child : AttachChildren)
	{
		Child->SetVisibility(bNewVisibility, true);
	}
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = bNewHidden;
	if (!bPropagateToChildren)
	{
		return;
	}
	for (USceneComponent* Child : AttachChildren)
	{
		Child->SetHiddenInGame(bNewHidden, true);
	}
}
