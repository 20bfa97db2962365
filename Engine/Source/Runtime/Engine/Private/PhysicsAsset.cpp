/*
 * Finds a body setup by bone name in a linear scan that skips null entries; the first match wins.
 */
#include "PhysicsEngine/PhysicsAsset.h"

int32 UPhysicsAsset::FindBodyIndex(FName BodyName) const
{
	for (int32 Index = 0; Index < SkeletalBodySetups.Num(); ++Index)
	{
		if (SkeletalBodySetups[Index] && SkeletalBodySetups[Index]->BoneName == BodyName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}
