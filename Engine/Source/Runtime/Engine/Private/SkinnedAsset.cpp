/*
 * Answers reference skeleton requests with one shared static that has no bones.
 */
#include "Engine/SkinnedAsset.h"

namespace
{
	const FReferenceSkeleton GNoBones;
}

const FReferenceSkeleton& USkinnedAsset::GetRefSkeleton() const
{
	return GNoBones;
}
