// Objects that tell the bone pickers of their bone references which skeleton to list.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "Interface_BoneReferenceSkeletonProvider.generated.h"

class IPropertyHandle;
class USkeleton;

UINTERFACE(MinimalAPI)
class UBoneReferenceSkeletonProvider : public UInterface
{
	GENERATED_BODY()
};

class ENGINE_API IBoneReferenceSkeletonProvider
{
	GENERATED_BODY()

public:
	// The skeleton whose bones the picker of the bone reference behind PropertyHandle offers; null when there is none.
	// Clearing bInvalidSkeletonIsError tells the picker that a missing skeleton is not an error.
	virtual USkeleton* GetSkeleton(bool& bInvalidSkeletonIsError, const IPropertyHandle* PropertyHandle) = 0;
};
