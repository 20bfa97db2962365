/*
 * Builds asset ids from native class and object name; class defaults get none.
 */
#include "Engine/DataAsset.h"

#include "UObject/Class.h"

FPrimaryAssetId UPrimaryDataAsset::GetPrimaryAssetId() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return FPrimaryAssetId();
	}
	return FPrimaryAssetId(FPrimaryAssetType(GetClass()->GetNativeClass()->GetFName()), GetFName());
}
