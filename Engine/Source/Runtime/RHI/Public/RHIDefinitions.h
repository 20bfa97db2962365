#pragma once

#include "CoreMinimal.h"
#include "RHIFeatureLevel.h"

enum ECubeFace : uint32
{
	CubeFace_PosX = 0,
	CubeFace_NegX,
	CubeFace_PosY,
	CubeFace_NegY,
	CubeFace_PosZ,
	CubeFace_NegZ,
	CubeFace_MAX
};

/** How read-back maps stored values to the result. */
enum ERangeCompressionMode
{
	RCM_UNorm,
	RCM_SNorm,
	RCM_MinMaxNorm,
	RCM_MinMax,
};
