#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "WindDirectionalSource.generated.h"

class UWindDirectionalSourceComponent;

/** A wind source placed in a level: an actor whose root is a wind source component. */
UCLASS(ClassGroup = Wind, ShowCategories = (Rendering, "Utilities|Transformation"))
class ENGINE_API AWindDirectionalSource : public AActor
{
	GENERATED_BODY()

public:
	AWindDirectionalSource();

	UWindDirectionalSourceComponent* GetComponent() const { return Component; }

private:
	UPROPERTY(Category = WindDirectionalSource, VisibleAnywhere, BlueprintReadOnly,
		meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UWindDirectionalSourceComponent> Component = nullptr;
};
