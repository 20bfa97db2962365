#pragma once

#include "CoreMinimal.h"

class FStructProperty;
class UClass;

/**
 * What an anim class offers about its graph: the properties that hold its nodes, in graph order. Here every anim
 * instance class whose reflected properties include anim-graph nodes offers this interface.
 */
class ENGINE_API IAnimClassInterface
{
public:
	virtual ~IAnimClassInterface() = default;

	virtual const TArray<FStructProperty*>& GetAnimNodeProperties() const = 0;

	// Null for a class that holds no anim-graph nodes (or is not an anim instance class).
	static IAnimClassInterface* GetFromClass(const UClass* InClass);
};
