// Asset tools: unique names for new assets.
#include "AssetToolsModule.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

// Asks twice for the same base name and suffix, first with the name free and then with it taken,
// and checks that package and asset name agree.
TEST(AssetToolsTest, TheSuffixedNameIsTakenAsItIsOrNumberedWhenAPackageHasIt)
{
	FAssetToolsModule& Module = FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
	FString PackageName;
	FString AssetName;
	Module.Get().CreateUniqueAssetName(TEXT("/Game/Characters/ABP_Hero"), TEXT("_Collision"), PackageName, AssetName);
	EXPECT_EQ(PackageName, TEXT("/Game/Characters/ABP_Hero_Collision"));
	EXPECT_EQ(AssetName, TEXT("ABP_Hero_Collision"));

	// Taking both the bare name and number 1 makes the search go past its first numbered try and
	// stop at 2. These packages exist only in memory, which is enough to block a name.
	CreatePackage(TEXT("/Game/Characters/ABP_Hero_Collision"));
	CreatePackage(TEXT("/Game/Characters/ABP_Hero_Collision1"));
	Module.Get().CreateUniqueAssetName(TEXT("/Game/Characters/ABP_Hero"), TEXT("_Collision"), PackageName, AssetName);
	EXPECT_EQ(PackageName, TEXT("/Game/Characters/ABP_Hero_Collision2"));
	EXPECT_EQ(AssetName, TEXT("ABP_Hero_Collision2"));
}
