// Blueprints made in the editor: a generated class deriving from the parent, rebuilt when the Blueprint is loaded.
#include "Kismet2/KismetEditorUtilities.h"
#include "GameFramework/Actor.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "ScopedTempDir.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"

#include <gtest/gtest.h>

namespace
{
	// Mounts a temporary content folder as "/Bp/" for each test and unloads the two shared
	// packages afterwards, so the next test can create the same names again.
	class KismetEditorUtilitiesTest : public testing::Test
	{
	protected:
		void SetUp() override { FPackageName::RegisterMountPoint(TEXT("/Bp/"), ContentDir); }
		void TearDown() override
		{
			// Child goes first because its class derives from the one in Base. Both are unloaded
			// before their mount point is removed.
			Unload(TEXT("/Bp/Child"));
			Unload(TEXT("/Bp/Base"));
			FPackageName::UnRegisterMountPoint(TEXT("/Bp/"), ContentDir);
		}

		// Names the asset after the last part of the package name, so "/Bp/Base" holds an asset
		// called "Base". The package is created before the Blueprint is attempted and remains when
		// that attempt returns null.
		static UBlueprint* Create(UClass* Parent, const TCHAR* PackageName)
		{
			UPackage* Package = CreatePackage(PackageName);
			return FKismetEditorUtilities::CreateBlueprint(Parent, Package, FPackageName::GetShortFName(PackageName),
				BPTYPE_Normal, UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
		}

		// Writes to the file that the mount point gives for the package name, which is where
		// LoadObject looks for it later.
		static bool Save(UBlueprint* Blueprint)
		{
			UPackage* Package = Blueprint->GetOutermost();
			return UPackage::SavePackage(Package, Blueprint,
				*FPackageName::LongPackageNameToFilename(Package->GetName(), FPackageName::GetAssetPackageExtension()),
				FSavePackageArgs());
		}

		// Removes a package from memory so that the next LoadObject has to read its file. A
		// package that is not loaded is ignored, so TearDown can call this whatever the test
		// created.
		static void Unload(const TCHAR* PackageName)
		{
			if (UPackage* Package = FindPackage(nullptr, PackageName))
			{
				Package->MarkAsGarbage();
				// No flags are kept, so RF_Standalone on the Blueprint does not hold it in memory.
				CollectGarbage(RF_NoFlags);
			}
		}

		TestSupport::FScopedTempDir Temp{"KismetEditorUtilitiesTests"};
		// Built from Temp, so it must stay declared after it: members are initialized in
		// declaration order.
		FString ContentDir = FString(Temp.GetPath().string().c_str()) + TEXT("/Content/");
	};
}

TEST_F(KismetEditorUtilitiesTest, TheGeneratedClassDerivesFromTheParentAndIsNamedAfterTheBlueprint)
{
	UBlueprint* Base = Create(AActor::StaticClass(), TEXT("/Bp/Base"));
	ASSERT_NE(Base, nullptr);
	UClass* BaseClass = Base->GeneratedClass;
	ASSERT_NE(BaseClass, nullptr);
	// The class sits in the same package beside the Blueprint and takes its name with "_C" added.
	EXPECT_EQ(BaseClass->GetPathName(), TEXT("/Bp/Base.Base_C"));
	EXPECT_TRUE(BaseClass->IsA(UBlueprintGeneratedClass::StaticClass()));
	EXPECT_EQ(BaseClass->GetSuperClass(), AActor::StaticClass());
	EXPECT_EQ(Base->ParentClass, AActor::StaticClass());
	EXPECT_TRUE(Base->HasAllFlags(RF_Public | RF_Standalone));

	// A generated class serves as a parent just as a native one does, which gives the chain
	// Child_C, Base_C, AActor.
	UBlueprint* Child = Create(BaseClass, TEXT("/Bp/Child"));
	ASSERT_NE(Child, nullptr);
	EXPECT_TRUE(Child->GeneratedClass->IsChildOf(AActor::StaticClass()));
	EXPECT_EQ(Child->GeneratedClass->GetSuperClass(), BaseClass);

	EXPECT_EQ(Create(AActor::StaticClass(), TEXT("/Bp/Base")), nullptr) << "the name is taken";
	EXPECT_EQ(Create(nullptr, TEXT("/Bp/Orphan")), nullptr) << "no parent";
	// Create made this package before the null parent was refused, and TearDown does not unload
	// it.
	Unload(TEXT("/Bp/Orphan"));
}

TEST_F(KismetEditorUtilitiesTest, ALoadedBlueprintBuildsItsClassOnItsLoadedParent)
{
	ASSERT_TRUE(Save(Create(AActor::StaticClass(), TEXT("/Bp/Base"))));
	Unload(TEXT("/Bp/Base"));

	UBlueprint* Base = LoadObject<UBlueprint>(nullptr, TEXT("/Bp/Base"));
	ASSERT_NE(Base, nullptr);
	// The parent here is the class rebuilt by loading Base, not the one that was first created.
	ASSERT_TRUE(Save(Create(Base->GeneratedClass, TEXT("/Bp/Child"))));
	Unload(TEXT("/Bp/Child"));
	// With both packages out of memory, loading Child alone has to bring Base in as well.
	Unload(TEXT("/Bp/Base"));

	const UBlueprint* Child = LoadObject<UBlueprint>(nullptr, TEXT("/Bp/Child"));
	ASSERT_NE(Child, nullptr);
	ASSERT_NE(Child->GeneratedClass, nullptr);
	EXPECT_EQ(Child->GeneratedClass->GetPathName(), TEXT("/Bp/Child.Child_C"));
	EXPECT_EQ(Child->GeneratedClass->GetSuperClass()->GetPathName(), TEXT("/Bp/Base.Base_C"));
	// ParentClass and the superclass must be the same object, so the reference and the rebuilt
	// class agree on one loaded Base_C.
	EXPECT_EQ(Child->ParentClass, Child->GeneratedClass->GetSuperClass());
	EXPECT_TRUE(Child->GeneratedClass->IsChildOf(AActor::StaticClass()));

	// Reads the file's own tables instead of the loaded objects, to see what was written. The
	// single export is the Blueprint, and the dependency on "/Bp/Base" names the parent's package.
	UE::CoreUObject::FPackageFileSummary Summary;
	ASSERT_TRUE(UE::CoreUObject::ReadPackageFileSummary(ContentDir + TEXT("Child.uasset"), Summary));
	ASSERT_EQ(Summary.Exports.Num(), 1) << "the class and its defaults are not saved";
	EXPECT_EQ(Summary.Exports[0].ObjectName, TEXT("Child"));
	EXPECT_TRUE(Summary.Dependencies.Contains(TEXT("/Bp/Base")));
}
