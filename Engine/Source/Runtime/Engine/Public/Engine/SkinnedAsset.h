#pragma once

#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"
#include "UObject/Object.h"
#include "SkinnedAsset.generated.h"

class UPhysicsAsset;
class USkeletalMeshSocket;
class USkeleton;

/** An asset that skinned mesh components draw: a reference skeleton with sockets and an optional physics asset. */
UCLASS(Abstract)
class ENGINE_API USkinnedAsset : public UObject
{
	GENERATED_BODY()

public:
	virtual const FReferenceSkeleton& GetRefSkeleton() const;
	virtual USkeleton* GetSkeleton() const { return nullptr; }
	virtual UPhysicsAsset* GetPhysicsAsset() const { return nullptr; }
	virtual USkeletalMeshSocket* FindSocket(FName InSocketName) const { return nullptr; }
	virtual int32 GetLODNum() const { return 1; }
};
