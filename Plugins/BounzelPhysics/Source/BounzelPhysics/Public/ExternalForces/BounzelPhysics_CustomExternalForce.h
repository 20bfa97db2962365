// An external force written as a Blueprint.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BounzelPhysics_CustomExternalForce.generated.h"

struct FAnimNode_BounzelPhysics;
class USkeletalMeshComponent;

/** Blueprint で実装する外力。
 An external force implemented in a Blueprint. */
UCLASS(Abstract, Blueprintable, EditInlineNew)
class BOUNZELPHYSICS_API UBounzelPhysics_CustomExternalForce : public UObject
{
	GENERATED_BODY()

public:
	// Once per evaluation, before any step, enabled or not.
	virtual void PreApply(FAnimNode_BounzelPhysics& Node, const USkeletalMeshComponent* SkelComp) {}
	// Per simulated bone and step while enabled; moves the bone through Node.ModifyBones[ModifyBoneIndex].Location.
	virtual void Apply(FAnimNode_BounzelPhysics& Node, int32 ModifyBoneIndex, const USkeletalMeshComponent* SkelComp, const FTransform& BoneTransform) {}

	/** 有効なときだけ Apply が呼ばれる。
	 Apply is raised only while set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|CustomExternalForce", meta = (DisplayPriority = "1"))
	bool bIsEnabled = true;
};
