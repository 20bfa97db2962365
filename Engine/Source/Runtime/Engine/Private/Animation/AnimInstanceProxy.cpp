/*
 * Holds the proxy's own copy of what animation needs from the component: transforms, LOD, skeleton
 * and required bones. Initialize takes them all, and PreUpdate refreshes the transforms on each
 * call but rebuilds the bones only when the LOD or the mesh has changed. Debug drawing takes two
 * steps: the AnimDrawDebug methods just describe a shape and queue it under a lock, and
 * FlushQueuedDebugDrawItems later empties the queue and issues the draw calls for a given world.
 */
#include "Animation/AnimInstanceProxy.h"

#include "Animation/AnimInstance.h"
#include "Components/SkeletalMeshComponent.h"
#include "DrawDebugHelpers.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "Testing/RecordedPrimitive.h"
#include "GameFramework/Actor.h"
#include "Misc/ScopeLock.h"

FAnimInstanceProxy::FAnimInstanceProxy(UAnimInstance* Instance) : AnimInstanceObject(Instance)
{
}

UObject* FAnimInstanceProxy::GetAnimInstanceObject() const
{
	return AnimInstanceObject;
}

// Copes with a missing instance, component or mesh: the LOD becomes 0 without a component, the
// bone container is emptied, and without a component the transforms keep their previous values.
void FAnimInstanceProxy::Initialize(UAnimInstance* InAnimInstance)
{
	AnimInstanceObject = InAnimInstance;
	SkeletalMeshComponent = InAnimInstance ? InAnimInstance->GetSkelMeshComponent() : nullptr;
	USkeletalMesh* Mesh = SkeletalMeshComponent ? SkeletalMeshComponent->GetSkeletalMeshAsset() : nullptr;
	Skeleton = Mesh ? Mesh->GetSkeleton() : nullptr;
	// Stored together with the bone rebuild below, so that PreUpdate compares later LODs with the
	// one these bones were built for.
	LODLevel = SkeletalMeshComponent ? SkeletalMeshComponent->GetPredictedLODLevel() : 0;
	RecalcRequiredBones(SkeletalMeshComponent, Mesh);
	if (SkeletalMeshComponent)
	{
		ComponentTransform = SkeletalMeshComponent->GetComponentTransform();
		ComponentRelativeTransform = SkeletalMeshComponent->GetRelativeTransform();
		const AActor* Owner = SkeletalMeshComponent->GetOwner();
		ActorTransform = Owner ? Owner->GetActorTransform() : FTransform::Identity;
	}
}

void FAnimInstanceProxy::RecalcRequiredBones(USkeletalMeshComponent* Component, UObject* Asset)
{
	// Recorded even when the method returns early. With no mesh, PreUpdate then compares null with
	// null and does not rebuild on every update.
	RequiredBonesAsset = Asset;
	if (!Component || !Asset)
	{
		// A fresh container drops the bones of the previous mesh, which no longer apply.
		RequiredBones = FBoneContainer();
		bBoneCachesInvalidated = true;
		return;
	}
	// The component must work out its bone list first, because the container is filled from that
	// list on the next line.
	Component->RecalcRequiredBones(Component->GetPredictedLODLevel());
	RequiredBones.InitializeTo(Component->RequiredBones, *Asset);
	// Bone indices that nodes cached against the old container may no longer fit, so they are
	// flagged as stale on both paths.
	bBoneCachesInvalidated = true;
}

void FAnimInstanceProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds)
{
	// Set ahead of the component check, so the time step is current even when there is nothing to
	// copy.
	CurrentDeltaSeconds = DeltaSeconds;
	if (!SkeletalMeshComponent)
	{
		return;
	}
	ComponentTransform = SkeletalMeshComponent->GetComponentTransform();
	ComponentRelativeTransform = SkeletalMeshComponent->GetRelativeTransform();
	const AActor* Owner = SkeletalMeshComponent->GetOwner();
	ActorTransform = Owner ? Owner->GetActorTransform() : FTransform::Identity;

	USkeletalMesh* Mesh = SkeletalMeshComponent->GetSkeletalMeshAsset();
	const int32 CurrentLOD = SkeletalMeshComponent->GetPredictedLODLevel();
	// Checking the asset as well as the LOD catches a mesh swapped for another at the same level,
	// where the LOD alone would look unchanged.
	if (CurrentLOD != LODLevel || Mesh != RequiredBonesAsset)
	{
		// Level and skeleton are updated along with the bones so that the three describe the same
		// mesh; otherwise the next update would see a difference again.
		LODLevel = CurrentLOD;
		Skeleton = Mesh ? Mesh->GetSkeleton() : nullptr;
		RecalcRequiredBones(SkeletalMeshComponent, Mesh);
	}
}

void FAnimInstanceProxy::QueueDrawDebugItem(const FQueuedDrawDebugItem& Item)
{
	// Every change to the queue in this file is made under this lock, so items can be added while
	// another thread flushes or copies.
	FScopeLock Lock(&QueuedDrawDebugItemsLock);
	QueuedDrawDebugItems.Add(Item);
}

TArray<FQueuedDrawDebugItem> FAnimInstanceProxy::GetQueuedDrawDebugItems() const
{
	FScopeLock Lock(&QueuedDrawDebugItemsLock);
	// The copy is made while the lock is held, so the caller can walk it while others keep
	// queuing.
	return QueuedDrawDebugItems;
}

namespace
{
	// Fills in the fields that the kinds of item share; the caller adds the ones its shape needs,
	// and the rest keep the struct's defaults.
	FQueuedDrawDebugItem MakeItem(EDrawDebugItemType::Type ItemType, const FColor& Color, bool bPersistentLines = false,
		float LifeTime = -1.f, float Thickness = 0.f, ESceneDepthPriorityGroup DepthPriority = SDPG_World)
	{
		FQueuedDrawDebugItem Item;
		Item.ItemType = ItemType;
		Item.Color = Color;
		Item.bPersistentLines = bPersistentLines;
		Item.LifeTime = LifeTime;
		Item.Thickness = Thickness;
		Item.DepthPriority = DepthPriority;
		return Item;
	}
}

void FAnimInstanceProxy::AnimDrawDebugOnScreenMessage(const FString& DebugMessage, const FColor& Color,
	const FVector2D& TextScale, ESceneDepthPriorityGroup DepthPriority)
{
	FQueuedDrawDebugItem Item = MakeItem(EDrawDebugItemType::OnScreenMessage, Color, false, -1.f, 0.f, DepthPriority);
	Item.Message = DebugMessage;
	Item.TextScale = TextScale;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugInWorldMessage(const FString& DebugMessage, const FVector& TextLocation,
	const FColor& Color, float TextScale)
{
	FQueuedDrawDebugItem Item = MakeItem(EDrawDebugItemType::InWorldMessage, Color);
	Item.Message = DebugMessage;
	Item.StartLoc = TextLocation;
	// One scale serves both axes, since the item stores a 2D scale; the flush reads X back.
	Item.TextScale = FVector2D(TextScale, TextScale);
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugDirectionalArrow(const FVector& LineStart, const FVector& LineEnd,
	float ArrowSize, const FColor& Color, bool bPersistentLines, float LifeTime, float Thickness,
	ESceneDepthPriorityGroup DepthPriority)
{
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::DirectionalArrow, Color, bPersistentLines, LifeTime, Thickness, DepthPriority);
	Item.StartLoc = LineStart;
	Item.EndLoc = LineEnd;
	// Size is a shared field: arrow size here, the scale of a coordinate system, or the size of a
	// point. The item type decides how the flush uses it.
	Item.Size = ArrowSize;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugSphere(const FVector& Center, float Radius, int32 Segments, const FColor& Color,
	bool bPersistentLines, float LifeTime, float Thickness, ESceneDepthPriorityGroup DepthPriority)
{
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::Sphere, Color, bPersistentLines, LifeTime, Thickness, DepthPriority);
	Item.Center = Center;
	Item.Radius = Radius;
	Item.Segments = Segments;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugCoordinateSystem(const FVector& AxisLoc, const FRotator& AxisRot, float Scale,
	bool bPersistentLines, float LifeTime, float Thickness, ESceneDepthPriorityGroup DepthPriority)
{
	// White only fills the colour field: the draw call for coordinate systems is given no colour.
	FQueuedDrawDebugItem Item = MakeItem(EDrawDebugItemType::CoordinateSystem, FColor::White, bPersistentLines,
		LifeTime, Thickness, DepthPriority);
	Item.StartLoc = AxisLoc;
	Item.Rotation = AxisRot;
	Item.Size = Scale;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugLine(const FVector& StartLoc, const FVector& EndLoc, const FColor& Color,
	bool bPersistentLines, float LifeTime, float Thickness, ESceneDepthPriorityGroup DepthPriority)
{
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::Line, Color, bPersistentLines, LifeTime, Thickness, DepthPriority);
	Item.StartLoc = StartLoc;
	Item.EndLoc = EndLoc;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugPoint(const FVector& Loc, float Size, const FColor& Color, bool bPersistentLines,
	float LifeTime, ESceneDepthPriorityGroup DepthPriority)
{
	// Thickness is passed as 0 because a point is drawn from its size alone.
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::Point, Color, bPersistentLines, LifeTime, 0.f, DepthPriority);
	Item.StartLoc = Loc;
	Item.Size = Size;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugCircle(const FVector& Center, float Radius, int32 Segments, const FColor& Color,
	const FVector& UpVector, bool bPersistentLines, float LifeTime, ESceneDepthPriorityGroup DepthPriority,
	float Thickness)
{
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::Circle, Color, bPersistentLines, LifeTime, Thickness, DepthPriority);
	Item.Center = Center;
	Item.Radius = Radius;
	Item.Segments = Segments;
	// Kept as a single direction; the flush derives the axes for the draw call from it.
	Item.UpVector = UpVector;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugCapsule(const FVector& Center, float HalfHeight, float Radius,
	const FRotator& Rotation, const FColor& Color, bool bPersistentLines, float LifeTime, float Thickness)
{
	// The engine's capsule has no depth priority parameter: it is drawn in the world group.
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::Capsule, Color, bPersistentLines, LifeTime, Thickness, SDPG_World);
	Item.Center = Center;
	Item.HalfHeight = HalfHeight;
	Item.Radius = Radius;
	Item.Rotation = Rotation;
	QueueDrawDebugItem(Item);
}

void FAnimInstanceProxy::AnimDrawDebugPlane(const FTransform& BaseTransform, float Radii, const FColor& Color,
	bool bPersistentLines, float LifeTime, float Thickness, ESceneDepthPriorityGroup DepthPriority)
{
	FQueuedDrawDebugItem Item =
		MakeItem(EDrawDebugItemType::Plane, Color, bPersistentLines, LifeTime, Thickness, DepthPriority);
	// The whole transform is kept because the flush takes the plane's normal from its rotation;
	// the location is also copied to Center.
	Item.Transform = BaseTransform;
	Item.Center = BaseTransform.GetLocation();
	Item.Radius = Radii;
	QueueDrawDebugItem(Item);
}

// Takes the queue in one step and draws after releasing the lock, so threads that queue items do
// not wait for the drawing. Anything added meanwhile stays for the next flush, and each item is
// drawn by one flush only.
void FAnimInstanceProxy::FlushQueuedDebugDrawItems(AActor* InActor, UWorld* InWorld)
{
	TArray<FQueuedDrawDebugItem> Items;
	{
		FScopeLock Lock(&QueuedDrawDebugItemsLock);
		Items = MoveTemp(QueuedDrawDebugItems);
		// Leaves the member explicitly empty after the move, ready for new items.
		QueuedDrawDebugItems.Reset();
	}
	for (const FQueuedDrawDebugItem& Item : Items)
	{
		const uint8 Depth = Item.DepthPriority;
		switch (Item.ItemType)
		{
		case EDrawDebugItemType::DirectionalArrow:
			DrawDebugDirectionalArrow(InWorld, Item.StartLoc, Item.EndLoc, Item.Size, Item.Color, Item.bPersistentLines,
				Item.LifeTime, Depth, Item.Thickness);
			break;
		case EDrawDebugItemType::Sphere:
			DrawDebugSphere(InWorld, Item.Center, Item.Radius, Item.Segments, Item.Color, Item.bPersistentLines,
				Item.LifeTime, Depth, Item.Thickness);
			break;
		case EDrawDebugItemType::Line:
			DrawDebugLine(InWorld, Item.StartLoc, Item.EndLoc, Item.Color, Item.bPersistentLines, Item.LifeTime, Depth,
				Item.Thickness);
			break;
		case EDrawDebugItemType::CoordinateSystem:
			DrawDebugCoordinateSystem(InWorld, Item.StartLoc, Item.Rotation, Item.Size, Item.bPersistentLines,
				Item.LifeTime, Depth, Item.Thickness);
			break;
		case EDrawDebugItemType::Point:
			DrawDebugPoint(InWorld, Item.StartLoc, Item.Size, Item.Color, Item.bPersistentLines, Item.LifeTime, Depth);
			break;
		case EDrawDebugItemType::Circle:
		{
			// The draw call wants two axis directions but the item has one vector, so a full set
			// of perpendicular axes is built around it.
			const FMatrix Axes = FRotationMatrix::MakeFromZ(Item.UpVector);
			DrawDebugCircle(InWorld, Item.Center, Item.Radius, Item.Segments, Item.Color, Item.bPersistentLines,
				Item.LifeTime, Depth, Item.Thickness, Axes.GetUnitAxis(EAxis::Y), Axes.GetUnitAxis(EAxis::Z), false);
			break;
		}
		case EDrawDebugItemType::Capsule:
			// The item stores a rotator while the capsule call takes a quaternion, hence the
			// conversion here.
			DrawDebugCapsule(InWorld, Item.Center, Item.HalfHeight, Item.Radius, Item.Rotation.Quaternion(), Item.Color,
				Item.bPersistentLines, Item.LifeTime, Depth, Item.Thickness);
			break;
		case EDrawDebugItemType::Plane:
		{
			// The normal is the transform's local Z axis: an identity transform gives (0, 0, 1), a
			// horizontal plane through the origin.
			const FVector Normal = Item.Transform.GetUnitAxis(EAxis::Z);
			DrawDebugSolidPlane(InWorld, FPlane(Item.Center, Normal), Item.Center, Item.Radius, Item.Color,
				Item.bPersistentLines, Item.LifeTime, Depth);
			break;
		}
		case EDrawDebugItemType::InWorldMessage:
			// With no base actor, the location is a world position rather than an offset from an
			// actor.
			DrawDebugString(InWorld, Item.StartLoc, Item.Message, nullptr, Item.Color, Item.LifeTime, false,
				static_cast<float>(Item.TextScale.X));
			break;
		case EDrawDebugItemType::OnScreenMessage:
			// The record is stored against the world by reference, so without a world the message
			// is dropped.
			if (InWorld)
			{
				FRecordedPrimitive Record;
				Record.Kind = ERecordedPrimitiveKind::String;
				Record.bScreenSpace = true;
				Record.Text = Item.Message;
				Record.SetColor(Item.Color);
				// Only X sets the text size: a TextScale of (2, 3) is recorded with Size 2.
				Record.Size = static_cast<float>(Item.TextScale.X);
				FRecordedDrawing::Add(*InWorld, Record);
			}
			break;
		// None of the AnimDrawDebug methods makes this kind; if one is queued directly, it is
		// removed from the queue without being drawn.
		case EDrawDebugItemType::Cone:
			break;
		}
	}
}
