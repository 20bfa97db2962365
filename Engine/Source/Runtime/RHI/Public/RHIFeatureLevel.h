/*
 * Numbers the feature levels from 0, counting removed ones, so SM5 is 3.
 */
#pragma once

#include "CoreMinimal.h"

namespace ERHIFeatureLevel
{
	enum Type : int32
	{
		ES2_REMOVED,
		ES3_1,
		SM4_REMOVED,
		SM5,
		SM6,
		Num
	};
}
