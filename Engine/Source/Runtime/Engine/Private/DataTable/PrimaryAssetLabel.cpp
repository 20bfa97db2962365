/*
 * Identifies a label by its object name; the class default object gets an empty id.
 */
#include "Engine/PrimaryAssetLabel.h"

FPrimaryAssetId UPrimaryAssetLabel::GetPrimaryAssetId() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return FPrimaryAssetId();
	}
	return FPrimaryAssetId(FPrimaryAssetType(TEXT("PrimaryAssetLabel")), GetFName());
}
