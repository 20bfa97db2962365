/*
 * Gives a skeletal mesh component an actor to live in; C++ reaches the private component pointer
 * through the getter.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "SkeletalMeshActor.generated.h"

class USkeletalMeshComponent;

/** An actor whose root is a skeletal mesh component. */
UCLASS(ClassGroup = ISkeletalMeshes, Blueprintable, ComponentWrapperClass, ConversionRoot, meta = (ChildCanTick))
class ENGINE_API ASkeletalMeshActor : public AActor
{
	GENERATED_BODY()

public:
	ASkeletalMeshActor();

	USkeletalMeshComponent* GetSkeletalMeshComponent() const { return SkeletalMeshComponent; }

private:
	/* AllowPrivateAccess lets Blueprints read this property although it is private;
	   BlueprintReadOnly keeps them from replacing the component. */
	UPROPERTY(Category = SkeletalMeshActor, VisibleAnywhere, BlueprintReadOnly,
		meta = (ExposeFunctionCategories = "Mesh,Components|SkeletalMesh,Animation,Physics",
			AllowPrivateAccess = "true"))
	TObjectPtr<USkeletalMeshComponent> SkeletalMeshComponent = nullptr;
};
