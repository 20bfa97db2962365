/*
 * Registers the two custom versions with which the data assets mark their saved layout. The
 * registrations are static objects, so they are in place once the module has loaded.
 */
#include "DataAssets/BounzelPhysicsDataAssetVersions.h"

#include "Serialization/CustomVersion.h"

// Saved assets carry these GUIDs; with a changed one, existing data would look unversioned and be
// converted again.
const FGuid FBounzelPhysicsCollisionLimitDataVersion::GUID(0x3A1F7B2E, 0x7B9D6E8C, 0x4C2A9F1D, 0x85B3E4F1);
const FGuid FBounzelPhysicsBoneConstraintDataVersion::GUID(0xA1C4D3F6, 0x5B2E7A8D, 0x9F6E4B3C, 0xD7E1A8B2);

namespace
{
	// Kept below the GUIDs it reads, since statics of one file are initialised in the order of
	// their definitions.
	FCustomVersionRegistration GRegisterCollisionLimitDataVersion(FBounzelPhysicsCollisionLimitDataVersion::GUID,
		FBounzelPhysicsCollisionLimitDataVersion::LatestVersion, TEXT("CollisionLimitData"));
	FCustomVersionRegistration GRegisterBoneConstraintDataVersion(FBounzelPhysicsBoneConstraintDataVersion::GUID,
		FBounzelPhysicsBoneConstraintDataVersion::LatestVersion, TEXT("BoneConstraintData"));
}
