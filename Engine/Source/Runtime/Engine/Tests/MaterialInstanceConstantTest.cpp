// Material instance assets keep their parent through a package file.
#include "AssetTestHelpers.h"

#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"

// Saves a material and an instance of it as two packages, unloads both and loads the instance
// alone. The parent must then come back through the reference stored in the instance's file.
class MaterialInstanceConstantTest : public FAssetTestBase
{
};

TEST_F(MaterialInstanceConstantTest, TheParentSetInTheEditorIsSavedAndLoaded)
{
	UPackage* ParentPackage = CreatePackage(TEXT("/Game/Common/M_Cloth"));
	UMaterial* Parent = NewObject<UMaterial>(ParentPackage, TEXT("M_Cloth"), RF_Public | RF_Standalone);
	UPackage* Package = CreatePackage(TEXT("/Game/Chunk/MI_Cloth"));
	UMaterialInstanceConstant* Instance =
		NewObject<UMaterialInstanceConstant>(Package, TEXT("MI_Cloth"), RF_Public | RF_Standalone);
	Instance->SetParentEditorOnly(Parent);
	EXPECT_EQ(Instance->Parent, Parent);
	EXPECT_EQ(Instance->GetMaterial(), Parent);
	ASSERT_TRUE(Save(ParentPackage));
	ASSERT_TRUE(Save(Package));
	Unload(Package);
	// The parent has to go too; left in memory, it would satisfy the reference without its file
	// being read.
	Unload(ParentPackage);

	const UMaterialInstanceConstant* Loaded =
		LoadObject<UMaterialInstanceConstant>(nullptr, TEXT("/Game/Chunk/MI_Cloth"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->Parent, nullptr);
	EXPECT_EQ(Loaded->Parent->GetPathName(), TEXT("/Game/Common/M_Cloth.M_Cloth"));
	EXPECT_NE(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Chunk/MI_Cloth")), nullptr)
		<< "an instance is a material interface";
	Unload(Loaded->GetOutermost());
	// The test never loaded this package itself, so it is looked up by name to be unloaded.
	Unload(FindPackage(nullptr, TEXT("/Game/Common/M_Cloth")));
}
