// Versions of the data assets' saved layouts.
#pragma once

#include "CoreMinimal.h"

// The limits data asset: absent from data saved while the limits were records holding only their bone's name.
struct FBounzelPhysicsCollisionLimitDataVersion
{
	enum Type
	{
		// Limits in the records of the old layout, with bone references.
		BoneReferences = 0,
		// Limits in the four current arrays.
		CurrentLimitArrays = 1,

		LatestVersion = CurrentLimitArrays
	};

	static const FGuid GUID;
};

// The bone-constraints data asset: absent from data saved while a pair held only its bones' names.
struct FBounzelPhysicsBoneConstraintDataVersion
{
	enum Type
	{
		// Pairs held as bone references.
		BoneReferences = 0,

		LatestVersion = BoneReferences
	};

	static const FGuid GUID;
};
