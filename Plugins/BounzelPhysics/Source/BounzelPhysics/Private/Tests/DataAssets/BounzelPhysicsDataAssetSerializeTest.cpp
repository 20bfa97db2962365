/*
 * Checks that serializing a limits or bone-constraints asset declares its custom version in the
 * archive. Each asset is written to memory twice, through the plain archive overload of Serialize
 * and through the structured record overload, and the writer is then asked for the version by its
 * key. Both overloads have to declare it, as either may be the one that runs.
 */
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "DataAssets/BounzelPhysicsDataAssetVersions.h"
#include "Misc/AutomationTest.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/StructuredArchive.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetDeclaredVersionsTest,
	"BounzelPhysics.DataAsset.DeclaredVersions",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsDataAssetDeclaredVersionsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		UClass* Class;
		FGuid Key;
		int32 Version;
		const TCHAR* FriendlyName;
	};
	// These are the versions currently declared, so raising one in its class means raising it here
	// too.
	const FCase Cases[] = {
		{TEXT("limits"), UBounzelPhysicsLimitsDataAsset::StaticClass(), FBounzelPhysicsCollisionLimitDataVersion::GUID,
			1, TEXT("CollisionLimitData")},
		{TEXT("bone constraints"), UBounzelPhysicsBoneConstraintsDataAsset::StaticClass(),
			FBounzelPhysicsBoneConstraintDataVersion::GUID, 0, TEXT("BoneConstraintData")},
	};
	for (const FCase& Case : Cases)
	{
		UObject* const Asset = NewObject<UObject>(GetTransientPackage(), Case.Class);
		// Saved data records the asset's version, whichever form of archive writes it.
		for (const bool bStructured : {false, true})
		{
			const FString What = FString(Case.What) + (bStructured ? TEXT(" through a record") : TEXT(""));
			// A new buffer and writer for each form, so a version declared by one overload cannot
			// satisfy the check for the other.
			TArray<uint8> Bytes;
			FMemoryWriter Writer(Bytes, true);
			if (bStructured)
			{
				// The adapter forwards to Writer, so versions declared through the record are
				// found in the same container.
				FStructuredArchiveFromArchive Structured(Writer);
				Asset->Serialize(Structured.GetSlot().EnterRecord());
			}
			else
			{
				Asset->Serialize(Writer);
			}
			// Null when the key was never declared, hence the check before it is dereferenced.
			const FCustomVersion* const Version = Writer.GetCustomVersions().GetVersion(Case.Key);
			if (TestNotNull(What + TEXT(": version declared"), Version))
			{
				TestEqual(What + TEXT(": current version"), Version->Version, Case.Version);
				TestEqual(What + TEXT(": name"), Version->FriendlyName, FName(Case.FriendlyName));
			}
		}
	}
	return true;
}

#endif
