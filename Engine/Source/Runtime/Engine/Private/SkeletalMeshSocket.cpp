/*
 * Places a socket by applying its local transform first, then its bone's; a missing component or
 * bone gives identity.
 */
#include "Engine/SkeletalMeshSocket.h"

#include "Components/SkinnedMeshComponent.h"

FTransform USkeletalMeshSocket::GetSocketTransform(const USkinnedMeshComponent* SkelComp) const
{
	const int32 BoneIndex = SkelComp ? SkelComp->GetBoneIndex(BoneName) : INDEX_NONE;
	return BoneIndex == INDEX_NONE ? FTransform::Identity
								   : GetSocketLocalTransform() * SkelComp->GetBoneTransform(BoneIndex);
}
