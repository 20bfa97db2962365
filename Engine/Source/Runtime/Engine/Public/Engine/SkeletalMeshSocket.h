#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SkeletalMeshSocket.generated.h"

class USkinnedMeshComponent;

/** A named frame attached to a bone of a skeletal mesh, with an offset relative to the bone. */
UCLASS(hidecategories = Object, BlueprintType)
class ENGINE_API USkeletalMeshSocket : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Category = "Socket Parameters", VisibleAnywhere, BlueprintReadOnly)
	FName SocketName;

	UPROPERTY(Category = "Socket Parameters", VisibleAnywhere, BlueprintReadOnly)
	FName BoneName;

	UPROPERTY(Category = "Socket Parameters", EditAnywhere, BlueprintReadWrite)
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(Category = "Socket Parameters", EditAnywhere, BlueprintReadWrite)
	FRotator RelativeRotation = FRotator::ZeroRotator;

	UPROPERTY(Category = "Socket Parameters", EditAnywhere, BlueprintReadWrite)
	FVector RelativeScale = FVector::OneVector;

	// The socket's transform relative to its bone.
	FTransform GetSocketLocalTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
	// The socket's world transform on the component's current pose; identity when the component lacks the bone.
	FTransform GetSocketTransform(const USkinnedMeshComponent* SkelComp) const;
	FVector GetSocketLocation(const USkinnedMeshComponent* SkelComp) const
	{
		return GetSocketTransform(SkelComp).GetLocation();
	}
};
