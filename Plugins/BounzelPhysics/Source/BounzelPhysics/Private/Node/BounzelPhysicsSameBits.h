// Bit-for-bit comparison of values a cached result was worked out from.
#pragma once

#include "CoreMinimal.h"
#include "HAL/UnrealMemory.h"

namespace BounzelPhysics
{
	// Bit for bit: equal values may still differ in the sign of a zero, which later products carry on.
	template <typename TValue>
	FORCEINLINE bool IsSameBits(const TValue& A, const TValue& B)
	{
		return FMemory::Memcmp(&A, &B, sizeof(TValue)) == 0;
	}

	FORCEINLINE bool IsSameBits(const FTransform& A, const FTransform& B)
	{
		return IsSameBits(A.GetTranslation(), B.GetTranslation()) && IsSameBits(A.GetRotation(), B.GetRotation())
			&& IsSameBits(A.GetScale3D(), B.GetScale3D());
	}
}
