#pragma once

#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"
#include "UObject/Object.h"
#include "Skeleton.generated.h"

class USkeletalMesh;

/** The bone hierarchy that animations and meshes share. */
UCLASS(hidecategories = Object, BlueprintType)
class ENGINE_API USkeleton : public UObject
{
	GENERATED_BODY()

public:
	const FReferenceSkeleton& GetReferenceSkeleton() const { return ReferenceSkeleton; }

	// Adds the mesh's bones that the skeleton lacks, under the same-named parents; false when a bone's parent is missing.
	bool MergeAllBonesToBoneTree(const USkeletalMesh* InSkelMesh);
	// Replaces the skeleton's bones with the mesh's.
	bool RecreateBoneTree(USkeletalMesh* InSkelMesh);

	virtual void Serialize(FArchive& Ar) override;

private:
	FReferenceSkeleton ReferenceSkeleton;
};
