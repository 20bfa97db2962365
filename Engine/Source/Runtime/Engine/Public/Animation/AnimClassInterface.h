#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "AnimClassInterface.generated.h"

class FStructProperty;
class UClass;

UINTERFACE(MinimalAPI)
class UAnimClassInterface : public UInterface
{
	GENERATED_BODY()
};

/**
 * What an anim class offers about its graph: the properties that hold its nodes, in graph order. As in the engine, the
 * class an anim Blueprint compiles to offers it; a native anim instance class does not.
 */
class ENGINE_API IAnimClassInterface
{
	GENERATED_BODY()

public:
	virtual const TArray<FStructProperty*>& GetAnimNodeProperties() const = 0;

	// Null for a class that does not offer the interface.
	static IAnimClassInterface* GetFromClass(const UClass* InClass);
};
