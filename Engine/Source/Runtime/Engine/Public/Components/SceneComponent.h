/*
 * Places components in a tree and answers where each one is. The relative location, rotation and
 * scale are the stored state; the world transform is a cache derived from them and from the
 * parent's frame. UpdateComponentToWorld refreshes that cache and UpdateChildTransforms carries a
 * change down the tree, while the world getters just read the cache, so they are as fresh as its
 * last update. Socket queries are virtual and report no sockets here, so a subclass can offer
 * further frames to attach to.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "SceneComponent.generated.h"

struct FHitResult;

// Each flag owns one bit, so flags combine with |: SkipPhysicsUpdate | PropagateFromParent is 0x1
// | 0x2 = 0x3. The next free bit is 0x8.
enum class EUpdateTransformFlags : int32
{
	None = 0x0,
	SkipPhysicsUpdate = 0x1,
	PropagateFromParent = 0x2,
	OnlyUpdateIfUsingSocket = 0x4,
};
// Generates the bitwise operators that an enum class lacks; without them, combining flags would
// need casts to int32.
ENUM_CLASS_FLAGS(EUpdateTransformFlags)

/**
 * A component with a place in the world: a transform relative to its attach parent (or to the world when it has
 * none), and the world transform that follows from it. A child attached to a socket follows that socket.
 */
UCLASS(ClassGroup = (Utility, Common), BlueprintType, meta = (BlueprintSpawnableComponent))
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Mobility)
	TEnumAsByte<EComponentMobility::Type> Mobility = EComponentMobility::Movable;

	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	// Builds a new transform from the three stored parts, so changing the result does not move the
	// component. FTransform applies scale, then rotation, then translation: with scale 2, yaw 90
	// and location (10, 0, 0), the local point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then
	// (10, 2, 0).
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }

	// Moves never sweep here: bSweep is accepted and OutSweepHitResult is reset.
	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// The rotation is stored as an FRotator, so a quaternion ends up as pitch, yaw and roll; near
	// a pitch of 90 degrees the angles read back may differ from those it was built from, though
	// the orientation is the same.
	void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Refers to the live cache, so the value changes under the caller when the component is next
	// updated; copy it to compare before and after a move.
	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	// The angles are derived from the cached quaternion, so a world yaw of 270 reads back as -90.
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	// The three axis vectors come from the rotation alone, so they keep unit length whatever the
	// component's scale.
	FVector GetForwardVector() const { return ComponentToWorld.GetUnitAxis(EAxis::X); }
	FVector GetRightVector() const { return ComponentToWorld.GetUnitAxis(EAxis::Y); }
	FVector GetUpVector() const { return ComponentToWorld.GetUnitAxis(EAxis::Z); }

	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	// This is the live list; attaching or detaching children while iterating over it changes the
	// array, so loop over a copy in that case.
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
	AActor* GetAttachmentRootActor() const;
	bool IsAttachedTo(const USceneComponent* TestComp) const;
	void GetParentComponents(TArray<USceneComponent*>& Parents) const;
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;

	// Sets the parent before the component is registered (in a constructor); the relative transform is kept.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	// False (and nothing changes) for a null parent, self, or a parent that is attached below this component.
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
		FName SocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);

	// A socket's transform; a name that is not a socket of this component gives the component's own transform.
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	// These shortcuts ask for the world-space socket transform. An unknown name still gives a
	// usable value, so call DoesSocketExist first when the difference matters.
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
	FRotator GetSocketRotation(FName InSocketName) const { return GetSocketTransform(InSocketName).Rotator(); }
	FQuat GetSocketQuaternion(FName InSocketName) const { return GetSocketTransform(InSocketName).GetRotation(); }
	// The three defaults agree that there are no sockets. A subclass that adds some has to
	// override them together with GetSocketTransform, or the answers contradict each other.
	virtual bool DoesSocketExist(FName InSocketName) const { return false; }
	virtual bool HasAnySockets() const { return false; }
	virtual TArray<FName> GetAllSocketNames() const { return TArray<FName>(); }

	// Reads only this component's own flag; bHiddenInGame and the visibility of its parents play
	// no part in the answer.
	bool IsVisible() const { return bVisible; }
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
	bool IsHiddenInGame() const { return bHiddenInGame; }

	// Recomputes the world transform from the parent's socket and the relative transform, then the children's.
	void UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags = EUpdateTransformFlags::None,
		ETeleportType Teleport = ETeleportType::None);
	void UpdateChildTransforms(EUpdateTransformFlags UpdateTransformFlags = EUpdateTransformFlags::None,
		ETeleportType Teleport = ETeleportType::None);

#if WITH_EDITOR
	// Declared only when WITH_EDITOR is set, so overrides and calls need the same guard or builds
	// without the editor fail to compile.
	virtual void PostEditComponentMove(bool bFinished) {}
#endif

protected:
	virtual void OnRegister() override;
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;
	// An empty hook for subclasses that must react to a move; it takes the same flags and teleport
	// type as the update functions.
	virtual void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport) {}

private:
	// The transform that the relative transform is relative to.
	FTransform GetParentFrame() const;
	// The stored state is relative, so a world target has to be expressed in the parent's frame:
	// under an unrotated, unscaled parent at (100, 0, 0), world (130, 0, 0) means relative (30, 0,
	// 0).
	void SetWorldTransformInternal(const FTransform& NewWorld);

	UPROPERTY()
	TObjectPtr<USceneComponent> AttachParent = nullptr;

	UPROPERTY()
	FName AttachSocketName;

	// Transient, so it is not saved; AttachParent is the saved side of the link. Both sides must
	// change together, or updates passed down the tree miss a child.
	UPROPERTY(Transient)
	TArray<TObjectPtr<USceneComponent>> AttachChildren;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Transform, meta = (AllowPrivateAccess = "true"))
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Transform, meta = (AllowPrivateAccess = "true"))
	FRotator RelativeRotation = FRotator::ZeroRotator;

	// One is the neutral scale; a zero on an axis would flatten the component and whatever
	// inherits its scale.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Transform, meta = (AllowPrivateAccess = "true"))
	FVector RelativeScale3D = FVector::OneVector;

	UPROPERTY(EditAnywhere, Category = Rendering)
	bool bVisible = true;

	UPROPERTY(EditAnywhere, Category = Rendering, meta = (DisplayName = "Hidden in Game"))
	bool bHiddenInGame = false;

	// Derived state outside reflection, so it is neither saved nor editable. It starts as
	// identity, and writing the relative fields directly leaves it stale until the next
	// UpdateComponentToWorld.
	FTransform ComponentToWorld;
};
