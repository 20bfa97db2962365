#pragma once

#include "CoreMinimal.h"
#include "CollisionShape.h"
#include "Engine/EngineTypes.h"

class AActor;
class UPrimitiveComponent;
class UWorld;

/** Stand-in only: a collision query as the world received it. */
struct FStandInCollisionQuery
{
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	FQuat Rotation = FQuat::Identity;
	ECollisionChannel TraceChannel = ECC_WorldStatic;
	FCollisionShape Shape;
	FName TraceTag;
	bool bTraceComplex = false;
	bool bMulti = false;
	TArray<const UPrimitiveComponent*> IgnoredComponents;
	TArray<const AActor*> IgnoredActors;
};

/** Stand-in only: the collision queries a world received while recording was on. */
struct ENGINE_API FRecordedWorldQueries
{
	static void SetRecording(UWorld& World, bool bRecord);
	static TArray<FStandInCollisionQuery> Get(const UWorld& World);
	static void Clear(UWorld& World);
};
