#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/SkeletalBodySetup.h"
#include "UObject/Object.h"
#include "PhysicsAsset.generated.h"

/** The collision bodies of a skeletal mesh, one per bone that has shapes. */
UCLASS(hidecategories = Object, BlueprintType)
class ENGINE_API UPhysicsAsset : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(instanced)
	TArray<TObjectPtr<USkeletalBodySetup>> SkeletalBodySetups;

	// Index in SkeletalBodySetups of the body on that bone; INDEX_NONE when there is none.
	int32 FindBodyIndex(FName BodyName) const;
};
