// The class an animation Blueprint compiles to.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimClassInterface.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "HAL/CriticalSection.h"
#include "AnimBlueprintGeneratedClass.generated.h"

class USkeleton;

UCLASS()
class ENGINE_API UAnimBlueprintGeneratedClass : public UBlueprintGeneratedClass, public IAnimClassInterface
{
	GENERATED_BODY()

public:
	// The properties of this class and its parents that hold anim-graph nodes, in declaration order.
	virtual const TArray<FStructProperty*>& GetAnimNodeProperties() const override;

	/** The skeleton of the Blueprint the class was compiled from; null when it has none. */
	UPROPERTY()
	TObjectPtr<USkeleton> TargetSkeleton = nullptr;

private:
	// Gathered on first use, when the class's layout is final.
	mutable FCriticalSection AnimNodePropertiesLock;
	mutable TOptional<TArray<FStructProperty*>> AnimNodeProperties;
};
