#pragma once

#include "CoreMinimal.h"
#include "BoneContainer.h"
#include "Engine/EngineTypes.h"
#include "HAL/CriticalSection.h"

class AActor;
class UAnimInstance;
class USkeletalMeshComponent;
class USkeleton;
class UWorld;

namespace EDrawDebugItemType
{
	enum Type : int
	{
		DirectionalArrow,
		Sphere,
		Line,
		OnScreenMessage,
		CoordinateSystem,
		Point,
		Circle,
		Cone,
		Capsule,
		Plane,
		InWorldMessage,
	};
}

/** A debug drawing that an evaluation asked for; drawn into the world on the game thread after the frame. */
struct FQueuedDrawDebugItem
{
	EDrawDebugItemType::Type ItemType = EDrawDebugItemType::Line;
	FVector StartLoc = FVector::ZeroVector;
	FVector EndLoc = FVector::ZeroVector;
	FVector Center = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	FTransform Transform = FTransform::Identity;
	FVector UpVector = FVector::UpVector;
	float Radius = 0.f;
	float HalfHeight = 0.f;
	float Size = 0.f;
	int32 Segments = 0;
	FColor Color = FColor::White;
	bool bPersistentLines = false;
	float LifeTime = -1.f;
	float Thickness = 0.f;
	FString Message;
	FVector2D TextScale = FVector2D(1.0, 1.0);
	TEnumAsByte<ESceneDepthPriorityGroup> DepthPriority = SDPG_World;
};

/**
 * The part of an anim instance that evaluation threads use: the bones required at the current level of detail, the
 * component's transforms captured on the game thread before the frame's update, the frame's delta time and the queue
 * of debug drawings.
 */
struct ENGINE_API FAnimInstanceProxy
{
	FAnimInstanceProxy() = default;
	explicit FAnimInstanceProxy(UAnimInstance* Instance);
	virtual ~FAnimInstanceProxy() = default;

	// Game thread: binds the proxy to its anim instance and builds the required bones.
	virtual void Initialize(UAnimInstance* InAnimInstance);
	// Game thread, before each update: captures the component's state; rebuilds the required bones when the level of
	// detail or the mesh changed (then BoneCachesNeedUpdate says so until the caches are rebuilt).
	virtual void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds);
	virtual void Uninitialize(UAnimInstance* InAnimInstance) {}

	FBoneContainer& GetRequiredBones() { return RequiredBones; }
	const FBoneContainer& GetRequiredBones() const { return RequiredBones; }
	// Recomputes the required bones from the component's mesh and level of detail.
	void RecalcRequiredBones(USkeletalMeshComponent* Component, UObject* Asset);
	bool BoneCachesNeedUpdate() const { return bBoneCachesInvalidated; }
	void ClearBoneCachesInvalidated() { bBoneCachesInvalidated = false; }

	const FTransform& GetComponentTransform() const { return ComponentTransform; }
	const FTransform& GetComponentRelativeTransform() const { return ComponentRelativeTransform; }
	const FTransform& GetActorTransform() const { return ActorTransform; }
	const FTransform& GetSkelMeshCompLocalToWorld() const { return ComponentTransform; }
	const FTransform& GetSkelMeshCompOwnerTransform() const { return ActorTransform; }
	USkeletalMeshComponent* GetSkelMeshComponent() const { return SkeletalMeshComponent; }
	UObject* GetAnimInstanceObject() const;
	UAnimInstance* GetAnimInstance() const { return AnimInstanceObject; }
	USkeleton* GetSkeleton() const { return Skeleton; }
	float GetDeltaSeconds() const { return CurrentDeltaSeconds; }
	int32 GetLODLevel() const { return LODLevel; }

	void AnimDrawDebugOnScreenMessage(const FString& DebugMessage, const FColor& Color,
		const FVector2D& TextScale = FVector2D::UnitVector, ESceneDepthPriorityGroup DepthPriority = SDPG_World);
	void AnimDrawDebugInWorldMessage(const FString& DebugMessage, const FVector& TextLocation, const FColor& Color,
		float TextScale);
	void AnimDrawDebugDirectionalArrow(const FVector& LineStart, const FVector& LineEnd, float ArrowSize,
		const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f, float Thickness = 0.f,
		ESceneDepthPriorityGroup DepthPriority = SDPG_World);
	void AnimDrawDebugSphere(const FVector& Center, float Radius, int32 Segments, const FColor& Color,
		bool bPersistentLines = false, float LifeTime = -1.f, float Thickness = 0.f,
		ESceneDepthPriorityGroup DepthPriority = SDPG_World);
	void AnimDrawDebugCoordinateSystem(const FVector& AxisLoc, const FRotator& AxisRot, float Scale = 1.f,
		bool bPersistentLines = false, float LifeTime = -1.f, float Thickness = 0.f,
		ESceneDepthPriorityGroup DepthPriority = SDPG_World);
	void AnimDrawDebugLine(const FVector& StartLoc, const FVector& EndLoc, const FColor& Color,
		bool bPersistentLines = false, float LifeTime = -1.f, float Thickness = 0.f,
		ESceneDepthPriorityGroup DepthPriority = SDPG_World);
	void AnimDrawDebugPoint(const FVector& Loc, float Size, const FColor& Color, bool bPersistentLines = false,
		float LifeTime = -1.f, ESceneDepthPriorityGroup DepthPriority = SDPG_World);
	void AnimDrawDebugCircle(const FVector& Center, float Radius, int32 Segments, const FColor& Color,
		const FVector& UpVector = FVector::UpVector, bool bPersistentLines = false, float LifeTime = -1.f,
		ESceneDepthPriorityGroup DepthPriority = SDPG_World, float Thickness = 0.f);
	void AnimDrawDebugCapsule(const FVector& Center, float HalfHeight, float Radius, const FRotator& Rotation,
		const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f, float Thickness = 0.f);
	void AnimDrawDebugPlane(const FTransform& BaseTransform, float Radii, const FColor& Color,
		bool bPersistentLines = false, float LifeTime = -1.f, float Thickness = 0.f,
		ESceneDepthPriorityGroup DepthPriority = SDPG_World);

	// What evaluations queued since the last flush.
	TArray<FQueuedDrawDebugItem> GetQueuedDrawDebugItems() const;
	// Game thread: draws the queued items into the world (the debug-draw functions) and empties the queue.
	void FlushQueuedDebugDrawItems(AActor* InActor, UWorld* InWorld);

protected:
	void QueueDrawDebugItem(const FQueuedDrawDebugItem& Item);

private:
	UAnimInstance* AnimInstanceObject = nullptr;
	USkeletalMeshComponent* SkeletalMeshComponent = nullptr;
	USkeleton* Skeleton = nullptr;
	UObject* RequiredBonesAsset = nullptr;
	FBoneContainer RequiredBones;
	FTransform ComponentTransform;
	FTransform ComponentRelativeTransform;
	FTransform ActorTransform;
	float CurrentDeltaSeconds = 0.f;
	int32 LODLevel = 0;
	bool bBoneCachesInvalidated = false;

	// Evaluations of several components may queue at once; one proxy's queue is touched by its own evaluation.
	mutable FCriticalSection QueuedDrawDebugItemsLock;
	TArray<FQueuedDrawDebugItem> QueuedDrawDebugItems;
};
