/*
 * Carries the range mapping and cube face for reading a surface back. The constructor sets both;
 * by default the face is CubeFace_MAX, which names no real face.
 */
#pragma once

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

/** How a surface's pixels are read back to memory. */
struct FReadSurfaceDataFlags
{
public:
	FReadSurfaceDataFlags(ERangeCompressionMode InCompressionMode = RCM_UNorm, ECubeFace InCubeFace = CubeFace_MAX)
		: CubeFace(InCubeFace), CompressionMode(InCompressionMode)
	{
	}

	ECubeFace GetCubeFace() const { return CubeFace; }
	ERangeCompressionMode GetCompressionMode() const { return CompressionMode; }

private:
	ECubeFace CubeFace = CubeFace_MAX;
	ERangeCompressionMode CompressionMode = RCM_UNorm;
};
