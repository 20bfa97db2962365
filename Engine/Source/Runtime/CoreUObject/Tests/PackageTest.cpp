// Package files: every property kind survives a save and a load; dependencies and custom versions are recorded.
#include "ObjectTestHelpers.h"

#include "Testing/PackageSaveTesting.h"
#include "Testing/PackageSaveTesting.h"

// Saves packages of reflected objects under a temporary mount point, unloads them, and checks what
// comes back from the file or stands in its header. The tests build on two helpers, one that fills
// an object with values unlike its defaults and one that turns a package name into a file name and
// saves. Unloading between save and load matters, because an object still in memory could satisfy
// the load without the file being read. The key is defined ahead of the registration that uses it,
// as statics in one file are initialised in order of definition.
const FGuid UTestVersionedObject::VersionKey(0x11111111, 0x22222222, 0x33333333, 0x44444444);

namespace
{
	// Makes 3 the current version of the key, the number expected for an ordinary save and for an
	// object that was never saved.
	FCustomVersionRegistration GRegisterTestVersion(UTestVersionedObject::VersionKey, 3, TEXT("TestVersion"));

	// A value the file failed to carry would come back as the constructor's default and so change
	// the text dump.
	UTestAllKindsObject* MakeFilledObject(UPackage* Package, UTestReferencedObject* Other)
	{
		// The object takes the last part of the package name, so "/Test/Assets/AllKinds" holds
		// "AllKinds" and loads as "/Test/Assets/AllKinds.AllKinds".
		UTestAllKindsObject* Object = NewObject<UTestAllKindsObject>(Package,
			FName(*FPackageName::GetShortName(Package->GetName())), RF_Public | RF_Standalone);
		Object->bFlag = false;
		Object->bFirstBit = 0;
		Object->bSecondBit = 1;
		Object->Int8Value = -100;
		Object->Int16Value = -1000;
		Object->Int32Value = 99;
		Object->Int64Value = -(int64(1) << 40);
		// 200, 60000, 4000000000 and 2^63 all exceed the largest signed value of their width, so a
		// mix-up of signed and unsigned would show.
		Object->UInt8Value = 200;
		Object->UInt16Value = 60000;
		Object->UInt32Value = 4000000000u;
		Object->UInt64Value = uint64(1) << 63;
		Object->FloatValue = -0.125f;
		Object->DoubleValue = 1.0 / 3.0;
		Object->StringValue = TEXT("ünïcødé 文字");
		Object->NameValue = TEXT("SomeName");
		Object->TextValue = FText::FromString(TEXT("text value"));
		Object->GapEnum = ETestGapEnum::Iris;
		Object->LegacyEnum = ETestLegacyEnum::Gamma;
		Object->Derived.Value = 11;
		Object->Derived.Label = TEXT("derived");
		Object->Derived.Extra = 9.5f;
		Object->Numbers = {5, 6};
		Object->Structs.Add(FTestInnerStruct{3, TEXT("a")});
		Object->Weights.Add(TEXT("W"), 0.5f);
		Object->StructMap.Add(TEXT("k"), FTestInnerStruct{4, TEXT("b")});
		Object->Tags.Add(TEXT("T1"));
		Object->Fixed[1] = 42;
		Object->Reference = Other;
		// The outer is the object itself, so this one is saved inside the same package as a second
		// export, while Other belongs to another package.
		Object->RawReference = NewObject<UTestReferencedObject>(Object, TEXT("Inner"));
		Object->RawReference->Id = 17;
		Object->ClassValue = UTestReferencedObject::StaticClass();
		Object->WeakReference = Other;
		Object->SoftReference = FSoftObjectPath(TEXT("/Test/Soft/Target.Target"));
		Object->SoftClass = FSoftObjectPath(TEXT("/Test/Soft/Class.Class_C"));
		Object->SoftPath = FSoftObjectPath(TEXT("/Test/Soft/Path.Path"));
		Object->Guid = FGuid(1, 2, 3, 4);
		FTestDerivedStruct Instanced;
		Instanced.Label = TEXT("instanced");
		Object->Instanced = FInstancedStruct::Make(Instanced);
		Object->InstancedArray.Add(FInstancedStruct::Make(FTestInnerStruct{8, TEXT("first")}));
		// An empty entry between two filled ones checks that the array keeps its positions.
		Object->InstancedArray.AddDefaulted();
		FTestSoftHolder Holder;
		Holder.Path = FSoftObjectPath(TEXT("/Test/Instanced/Reference.Reference"));
		Object->InstancedArray.Add(FInstancedStruct::Make(Holder));
		Object->TransientValue = 1000;
		return Object;
	}

	// A name under no mount point fails the conversion, and the && then skips the save and returns
	// false.
	bool SavePackageToDisk(UPackage* Package)
	{
		FString Filename;
		return FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
				   FPackageName::GetAssetPackageExtension())
			&& UPackage::SavePackage(Package, nullptr, *Filename, FSavePackageArgs());
	}
}

class PackageTest : public FObjectTestBase
{
};

TEST_F(PackageTest, EveryPropertyKindSurvivesSaveAndLoad)
{
	UPackage* OtherPackage = CreatePackage(TEXT("/Test/Other/Referenced"));
	UTestReferencedObject* Other =
		NewObject<UTestReferencedObject>(OtherPackage, TEXT("Referenced"), RF_Public | RF_Standalone);
	Other->Id = 5;
	UPackage* Package = CreatePackage(TEXT("/Test/Assets/AllKinds"));
	UTestAllKindsObject* Object = MakeFilledObject(Package, Other);
	const FString Before = DescribeProperties(Object);
	// Both files are needed: Reference is a hard reference, so loading AllKinds also has to load
	// the package of its target.
	ASSERT_TRUE(SavePackageToDisk(OtherPackage));
	ASSERT_TRUE(SavePackageToDisk(Package));
	EXPECT_FALSE(Package->IsDirty());

	// The pointers to the packages and their objects must not be used after these calls; only the
	// text in Before is still valid.
	Unload(Package);
	Unload(OtherPackage);
	ASSERT_EQ(FindPackage(nullptr, TEXT("/Test/Assets/AllKinds")), nullptr);

	UTestAllKindsObject* Loaded = LoadObject<UTestAllKindsObject>(nullptr, TEXT("/Test/Assets/AllKinds.AllKinds"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(DescribeProperties(Loaded), Before);
	// The text dump skips transient properties, so this one is checked alone: 1000 was set before
	// the save, and the default 7 returns.
	EXPECT_EQ(Loaded->TransientValue, 7);
	ASSERT_NE(Loaded->Reference.Get(), nullptr);
	EXPECT_EQ(Loaded->Reference->Id, 5);
	EXPECT_EQ(Loaded->WeakReference.Get(), Loaded->Reference.Get());
	ASSERT_NE(Loaded->RawReference, nullptr);
	EXPECT_EQ(Loaded->RawReference->GetOuter(), Loaded);
	EXPECT_EQ(Loaded->RawReference->Id, 17);
	EXPECT_EQ(Loaded->StringValue, TEXT("ünïcødé 文字"));
	EXPECT_EQ(Loaded->UInt64Value, uint64(1) << 63);
	EXPECT_EQ(Loaded->bFirstBit, 0);
	EXPECT_EQ(Loaded->bSecondBit, 1);
	EXPECT_TRUE(Loaded->HasAnyFlags(RF_WasLoaded));
	// The exact struct type is recorded, and a derived struct can still be read as its base.
	ASSERT_EQ(Loaded->Instanced.GetScriptStruct(), FTestDerivedStruct::StaticStruct());
	EXPECT_EQ(Loaded->Instanced.Get<FTestInnerStruct>().Label, TEXT("instanced"));
	ASSERT_EQ(Loaded->InstancedArray.Num(), 3);
	EXPECT_EQ(Loaded->InstancedArray[0].Get<FTestInnerStruct>().Value, 8);
	EXPECT_FALSE(Loaded->InstancedArray[1].IsValid());
}

TEST_F(PackageTest, TheHeaderListsTheDependenciesAndCustomVersions)
{
	UPackage* Package = CreatePackage(TEXT("/Test/Assets/Deps"));
	UPackage* OtherPackage = CreatePackage(TEXT("/Test/Other/Dep"));
	UTestReferencedObject* Other = NewObject<UTestReferencedObject>(OtherPackage, TEXT("Dep"), RF_Public);
	MakeFilledObject(Package, Other);
	ASSERT_TRUE(SavePackageToDisk(Package));

	UE::CoreUObject::FPackageFileSummary Summary;
	// Reads the header straight from the file, without loading the package.
	ASSERT_TRUE(UE::CoreUObject::ReadPackageFileSummary(ContentDir + TEXT("Assets/Deps.uasset"), Summary));
	EXPECT_TRUE(Summary.Dependencies.Contains(TEXT("/Test/Other/Dep")));
	// Dependencies are package names, so the soft path "/Test/Soft/Target.Target" is listed
	// without its object part.
	EXPECT_TRUE(Summary.Dependencies.Contains(TEXT("/Test/Soft/Target")));
	EXPECT_TRUE(Summary.Dependencies.Contains(TEXT("/Test/Soft/Path")));
	EXPECT_TRUE(Summary.Dependencies.Contains(TEXT("/Test/Instanced/Reference")));
	EXPECT_TRUE(Summary.Dependencies.Contains(TEXT("/Script/CoreUObjectTests")));
	EXPECT_FALSE(Summary.Dependencies.Contains(TEXT("/Test/Assets/Deps")));
	// The exports are the filled object and its "Inner" subobject, whose outer index 0 points back
	// at the first.
	ASSERT_EQ(Summary.Exports.Num(), 2);
	EXPECT_EQ(Summary.Exports[0].ClassPath, TEXT("/Script/CoreUObjectTests.TestAllKindsObject"));
	EXPECT_EQ(Summary.Exports[1].OuterIndex, 0);
	Unload(Package);
	Unload(OtherPackage);
}

TEST_F(PackageTest, SaveFailuresLeaveTheFileAndReportFailure)
{
	UPackage* Package = CreatePackage(TEXT("/Test/Assets/Failing"));
	NewObject<UTestReferencedObject>(Package, TEXT("Failing"), RF_Public);
	Package->SetDirtyFlag(true);
	int32 Events = 0;
	// The lambda holds a reference to a local counter, so it has to be removed before the test
	// returns.
	const FDelegateHandle Handle = UPackage::PackageSavedWithContextEvent.AddLambda(
		[&Events](const FString&, UPackage*, FObjectPostSaveContext) { ++Events; });
	// The hook outlives this test unless cleared. The checks up to its reset use EXPECT, which
	// carries on after a failure, so the reset is still reached.
	UE::CoreUObject::SetPackageSaveFailureHook(
		[](const FString& Name) { return Name == TEXT("/Test/Assets/Failing"); });
	EXPECT_FALSE(SavePackageToDisk(Package));
	EXPECT_TRUE(Package->IsDirty());
	EXPECT_EQ(Events, 0);
	UE::CoreUObject::SetPackageSaveFailureHook(nullptr);
	EXPECT_TRUE(SavePackageToDisk(Package));
	EXPECT_EQ(Events, 1);
	UPackage::PackageSavedWithContextEvent.Remove(Handle);
	Unload(Package);
}

TEST_F(PackageTest, ObjectsSeeTheCustomVersionsTheirPackageWasSavedWith)
{
	struct FCase
	{
		int32 SavedAs;
		int32 Expected;
	};
	// The current version, an older one, and data saved before the key existed.
	const FCase Cases[] = {{3, 3}, {0, 0}, {INDEX_NONE, -1}};
	for (const FCase& Case : Cases)
	{
		UPackage* Package = CreatePackage(TEXT("/Test/Assets/Versioned"));
		NewObject<UTestVersionedObject>(Package, TEXT("Versioned"), RF_Public);
		{
			// The override lasts for this scope only, so it affects the save and has ended before
			// the load.
			UE::CoreUObject::FScopedSaveCustomVersionOverride Override(UTestVersionedObject::VersionKey, Case.SavedAs);
			ASSERT_TRUE(SavePackageToDisk(Package));
		}
		Unload(Package);
		// A path without an object part stands for the object named like its package, here
		// "Versioned".
		UTestVersionedObject* Loaded = LoadObject<UTestVersionedObject>(nullptr, TEXT("/Test/Assets/Versioned"));
		ASSERT_NE(Loaded, nullptr);
		// The version is checked twice: asked for after the load, and as Serialize saw it during
		// the load.
		EXPECT_EQ(Loaded->GetLinkerCustomVersion(UTestVersionedObject::VersionKey), Case.Expected);
		EXPECT_EQ(Loaded->LoadedVersion, Case.Expected);
		Unload(Loaded->GetOutermost());
	}
	// An object that was never saved sees the current version.
	EXPECT_EQ(NewObject<UTestVersionedObject>()->GetLinkerCustomVersion(UTestVersionedObject::VersionKey), 3);
}
