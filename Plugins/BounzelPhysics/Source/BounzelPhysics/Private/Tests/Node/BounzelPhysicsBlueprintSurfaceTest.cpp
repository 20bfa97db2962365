#include "BounzelPhysicsBoneConstraintTypes.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "BounzelPhysicsSyncBone.h"
#include "BounzelPhysicsTypes.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "Misc/AutomationTest.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsBlueprintSurfaceTest,
	"BounzelPhysics.Node.BlueprintSurfaceOfTheRecords",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsBlueprintSurfaceTest::RunTest(const FString& Parameters)
{
	// Which records Blueprints can hold, and which of their fields Blueprints can read and write: the physics settings
	// and a bone's simulated location are open to them, the rest of a record is edited in the details panel only.
	struct FCase
	{
		const UScriptStruct* Struct;
		bool bBlueprintType;
		// Fields of the struct itself (not its base) that Blueprints read and write, separated by spaces.
		const TCHAR* BlueprintReadWrite;
	};
	const FCase Cases[] = {
		{FBounzelPhysicsSettings::StaticStruct(), true,
			TEXT("Damping Stiffness WorldDampingLocation WorldDampingRotation Radius LimitAngle")},
		{FBounzelPhysicsRootBoneSetting::StaticStruct(), true, TEXT("")},
		{FBounzelPhysicsModifyBone::StaticStruct(), true, TEXT("Location")},
		{FModifyBoneConstraint::StaticStruct(), false, TEXT("")},
		{FCollisionLimitBase::StaticStruct(), false, TEXT("")},
		{FSphericalLimit::StaticStruct(), true, TEXT("")},
		{FCapsuleLimit::StaticStruct(), true, TEXT("")},
		{FBoxLimit::StaticStruct(), true, TEXT("")},
		{FPlanarLimit::StaticStruct(), true, TEXT("")},
		{FBounzelPhysicsSyncTarget::StaticStruct(), true, TEXT("")},
		{FBounzelPhysicsSyncTargetRoot::StaticStruct(), true, TEXT("")},
		{FBounzelPhysicsSyncBone::StaticStruct(), true, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Name = Case.Struct->GetName();
		TestEqual(Name + TEXT(" is a Blueprint type"), Case.Struct->HasMetaData(TEXT("BlueprintType")),
			Case.bBlueprintType);
		TArray<FString> Expected;
		FString(Case.BlueprintReadWrite).ParseIntoArray(Expected, TEXT(" "));
		for (TFieldIterator<FProperty> It(Case.Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			const bool bReadWrite =
				It->HasAnyPropertyFlags(CPF_BlueprintVisible) && !It->HasAnyPropertyFlags(CPF_BlueprintReadOnly);
			TestEqual(FString::Printf(TEXT("%s.%s is read and written by Blueprints"), *Name, *It->GetName()),
				bReadWrite, Expected.Contains(It->GetName()));
		}
	}

	// The editable fields stay editable.
	for (const TPair<const UScriptStruct*, const TCHAR*>& Field :
		TArray<TPair<const UScriptStruct*, const TCHAR*>>{{FBounzelPhysicsRootBoneSetting::StaticStruct(),
															  TEXT("OverrideExcludeBones")},
			{FModifyBoneConstraint::StaticStruct(), TEXT("ComplianceType")},
			{FCollisionLimitBase::StaticStruct(), TEXT("OffsetRotation")},
			{FSphericalLimit::StaticStruct(), TEXT("Radius")}, {FBoxLimit::StaticStruct(), TEXT("Extent")},
			{FBounzelPhysicsSyncTargetRoot::StaticStruct(), TEXT("bIncludeChildBones")},
			{FBounzelPhysicsSyncBone::StaticStruct(), TEXT("AttenuationOuterRadius")}})
	{
		const FProperty* Property = Field.Key->FindPropertyByName(Field.Value);
		TestTrue(FString::Printf(TEXT("%s.%s is editable"), *Field.Key->GetName(), Field.Value),
			Property && Property->HasAnyPropertyFlags(CPF_Edit) && !Property->HasAnyPropertyFlags(CPF_EditConst));
	}

	// A bone reference is no Blueprint type: the fields holding one are edited in the details panel only.
	for (const TPair<const UScriptStruct*, const TCHAR*>& Field :
		TArray<TPair<const UScriptStruct*, const TCHAR*>>{{FBounzelPhysics_ExternalForce::StaticStruct(),
															  TEXT("ApplyBoneFilter")},
			{FBounzelPhysics_ExternalForce::StaticStruct(), TEXT("IgnoreBoneFilter")},
			{FModifyBoneConstraintData::StaticStruct(), TEXT("BoneReference1")},
			{FModifyBoneConstraintData::StaticStruct(), TEXT("BoneReference2")}})
	{
		const FProperty* Property = Field.Key->FindPropertyByName(Field.Value);
		TestTrue(FString::Printf(TEXT("%s.%s is editable and hidden from Blueprints"), *Field.Key->GetName(),
					 Field.Value),
			Property && Property->HasAnyPropertyFlags(CPF_Edit)
				&& !Property->HasAnyPropertyFlags(CPF_BlueprintVisible));
	}
	return true;
}

#endif
