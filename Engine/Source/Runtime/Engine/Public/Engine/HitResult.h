#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "HitResult.generated.h"

class AActor;
class UPrimitiveComponent;

/** One hit of a query. */
USTRUCT(BlueprintType)
struct ENGINE_API FHitResult
{
	GENERATED_BODY()

	FHitResult() = default;
	explicit FHitResult(float InTime) : Time(InTime) {}
	FHitResult(FVector Start, FVector End) : Location(End), TraceStart(Start), TraceEnd(End) {}

	// Index of the face hit, for complex queries; INDEX_NONE here.
	UPROPERTY()
	int32 FaceIndex = INDEX_NONE;

	// Where along the sweep the hit happened: 0 at the start, 1 at the end.
	UPROPERTY()
	float Time = 1.f;

	// Distance from the start to Location.
	UPROPERTY()
	float Distance = 0.f;

	// Where the swept shape was at the moment of the hit (its centre).
	UPROPERTY()
	FVector Location = FVector::ZeroVector;

	// The point of contact on the surface hit.
	UPROPERTY()
	FVector ImpactPoint = FVector::ZeroVector;

	// The normal of the swept shape at the contact, pointing away from what was hit.
	UPROPERTY()
	FVector Normal = FVector::ZeroVector;

	// The normal of the surface hit.
	UPROPERTY()
	FVector ImpactNormal = FVector::ZeroVector;

	UPROPERTY()
	FVector TraceStart = FVector::ZeroVector;

	UPROPERTY()
	FVector TraceEnd = FVector::ZeroVector;

	// When the sweep started inside the object: how far along Normal it must move to get out.
	UPROPERTY()
	float PenetrationDepth = 0.f;

	UPROPERTY()
	int32 Item = INDEX_NONE;

	UPROPERTY()
	FName BoneName;

	UPROPERTY()
	FName MyBoneName;

	UPROPERTY()
	uint8 bBlockingHit : 1 = false;

	UPROPERTY()
	uint8 bStartPenetrating : 1 = false;

	UPROPERTY()
	TWeakObjectPtr<UPrimitiveComponent> Component;

	UPROPERTY()
	TWeakObjectPtr<AActor> HitObjectHandle;

	UPrimitiveComponent* GetComponent() const;
	AActor* GetActor() const;
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
	void Reset(float InTime = 1.f, bool bPreserveTraceData = true);
};
