// Saving packages from the editor: every package is written, dirty flags clear, and a failed save is reported.
#include "FileHelpers.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "ScopedTempDir.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"

#include <gtest/gtest.h>
#include "Testing/PackageSaveTesting.h"

TEST(FileHelpers, SavePackagesWritesEachAndReportsFailures)
{
	TestSupport::FScopedTempDir Temp("UnrealEdTests");
	const FString ContentDir = FString(Temp.GetPath().string().c_str()) + TEXT("/Content/");
	// Package names under "/Ed/" now map to files in the temporary folder, so "/Ed/Folder/First"
	// is written to "Folder/First.uasset" there.
	FPackageName::RegisterMountPoint(TEXT("/Ed/"), ContentDir);
	UPackage* First = CreatePackage(TEXT("/Ed/Folder/First"));
	UPackage* Second = CreatePackage(TEXT("/Ed/Second"));
	NewObject<UPackage>(nullptr, TEXT("/Ed/Unused"));
	First->MarkPackageDirty();
	TArray<FString> Saved;
	// The event outlives this test and the lambda holds a reference to the local Saved, so the
	// handle must be removed before the test returns.
	const FDelegateHandle Handle = UPackage::PackageSavedWithContextEvent.AddLambda(
		[&Saved](const FString& Filename, UPackage* Package, FObjectPostSaveContext)
	{ Saved.Add(Package->GetName()); });

	// With true only dirty packages are written. Second is clean and is skipped, which does not
	// count as a failure.
	EXPECT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({First, Second}, true));
	EXPECT_EQ(Saved, TArray<FString>{TEXT("/Ed/Folder/First")});
	EXPECT_FALSE(First->IsDirty());
	EXPECT_TRUE(FPaths::FileExists(ContentDir + TEXT("Folder/First.uasset")));

	// With false both are written although neither is dirty now, which takes the count from 1 to
	// 3.
	EXPECT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({First, Second}, false));
	EXPECT_EQ(Saved.Num(), 3);

	// Second fails while First is still saved, so the count rises by one to 4 and the call returns
	// false. The hook is global and is cleared right after.
	UE::CoreUObject::SetPackageSaveFailureHook([](const FString& Name) { return Name == TEXT("/Ed/Second"); });
	EXPECT_FALSE(UEditorLoadingAndSavingUtils::SavePackages({First, Second}, false));
	UE::CoreUObject::SetPackageSaveFailureHook(nullptr);
	EXPECT_EQ(Saved.Num(), 4);
	UPackage::PackageSavedWithContextEvent.Remove(Handle);
	FPackageName::UnRegisterMountPoint(TEXT("/Ed/"), ContentDir);
}
