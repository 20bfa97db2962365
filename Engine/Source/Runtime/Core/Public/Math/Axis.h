#pragma once

#include "CoreTypes.h"

/** One of the three coordinate axes. */
namespace EAxis
{
	enum Type
	{
		None,
		X,
		Y,
		Z,
	};
}

/** A set of coordinate axes, as bit flags. */
namespace EAxisList
{
	enum Type
	{
		None = 0,
		X = 1,
		Y = 2,
		Z = 4,
		XY = X | Y,
		XZ = X | Z,
		YZ = Y | Z,
		XYZ = X | Y | Z,
		All = XYZ,
	};
}
