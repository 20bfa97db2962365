// DataTables and primary asset labels round-trip through package files.
#include "AssetTestHelpers.h"
#include "AssetTestTypes.h"

#include "Engine/PrimaryAssetLabel.h"
#include "Misc/Paths.h"
#include "UObject/UnrealType.h"

// Saves tables and labels into the temporary project, unloads them and loads them again, so the
// checks see what the package file holds. The row test also covers order and removal. The
// reflection test stays in memory and grows a row's array through its property, as code without
// the C++ type would.
class DataTableTest : public FAssetTestBase
{
};

TEST_F(DataTableTest, RowsKeepTheirOrderValuesAndStructThroughAPackage)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Chunks/3001/DataTable"));
	UDataTable* Table = NewObject<UDataTable>(Package, TEXT("DataTable"), RF_Public | RF_Standalone);
	Table->RowStruct = FTestConfigRow::StaticStruct();
	FTestConfigRow Row;
	Row.Name = TEXT("Second");
	Row.Kind = ETestRowKind::Iris;
	Row.Level = FSoftObjectPath(TEXT("/Game/Maps/Stage.Stage"));
	Row.Trios.AddDefaulted();
	Row.Trios[0].Colors.Add(TEXT("bg"), FLinearColor(0.5f, 0.25f, 0.0f, 1.0f));
	Row.Offset.SetTranslation(FVector(1.0, 2.0, 3.0));
	// Zeta goes in before Alpha so that a table sorted by name would fail the order check after
	// loading.
	Table->AddRow(TEXT("Zeta"), Row);
	Row.Name = TEXT("First");
	Table->AddRow(TEXT("Alpha"), Row);
	// The row is added and removed before saving, so the file must hold two rows and no trace of
	// the third.
	Table->AddRow(TEXT("Removed"), Row);
	Table->RemoveRow(TEXT("Removed"));
	ASSERT_TRUE(Save(Package));
	// Without this the load below could find the table still in memory and prove nothing about the
	// file.
	Unload(Package);

	UDataTable* Loaded = LoadObject<UDataTable>(nullptr, TEXT("/Game/Chunks/3001/DataTable"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetRowStruct(), FTestConfigRow::StaticStruct());
	const TArray<FName> Names = Loaded->GetRowNames();
	ASSERT_EQ(Names.Num(), 2);
	EXPECT_EQ(Names[0], FName(TEXT("Zeta")));
	EXPECT_EQ(Names[1], FName(TEXT("Alpha")));
	const FTestConfigRow* Zeta = Loaded->FindRow<FTestConfigRow>(TEXT("Zeta"), TEXT("test"));
	ASSERT_NE(Zeta, nullptr);
	EXPECT_EQ(Zeta->Name, FName(TEXT("Second")));
	EXPECT_EQ(Zeta->Kind, ETestRowKind::Iris);
	EXPECT_EQ(Zeta->Level.ToSoftObjectPath().ToString(), TEXT("/Game/Maps/Stage.Stage"));
	ASSERT_EQ(Zeta->Trios.Num(), 1);
	// The test never sets Parameters: this entry comes from the struct's own default and must
	// survive next to the colour that was set.
	EXPECT_EQ(Zeta->Trios[0].Parameters.FindChecked(TEXT("two color")), 1.0f);
	EXPECT_EQ(Zeta->Trios[0].Colors.FindChecked(TEXT("bg")).G, 0.25f);
	EXPECT_EQ(Zeta->Offset.GetTranslation().Z, 3.0);
	// The last argument turns off the warning for a missing row, which is expected here.
	EXPECT_EQ(Loaded->FindRow<FTestConfigRow>(TEXT("Missing"), TEXT("test"), false), nullptr);
	EXPECT_TRUE(FPaths::FileExists(ProjectDir + TEXT("Content/Chunks/3001/DataTable.uasset")));
	Unload(Loaded->GetOutermost());
}

TEST_F(DataTableTest, RowsMadeThroughReflectionStartFromTheCppDefaults)
{
	UDataTable* Table = NewObject<UDataTable>();
	Table->RowStruct = FTestConfigRow::StaticStruct();
	FTestConfigRow Row;
	Table->AddRow(TEXT("Row"), Row);
	FArrayProperty* Trios = FindFProperty<FArrayProperty>(FTestConfigRow::StaticStruct(), TEXT("Trios"));
	FScriptArrayHelper Helper(Trios, Trios->ContainerPtrToValuePtr<void>(Table->FindRowUnchecked(TEXT("Row"))));
	// AddValue must run the element's constructor. Memory that was merely zeroed would give a trio
	// with an empty Parameters map, and the check for "two color" would fail.
	Helper.AddValue();
	// The row is looked up again, which shows that the helper changed the stored row and not the
	// local one, whose Trios is still empty.
	const FTestConfigRow* Stored = Table->FindRow<FTestConfigRow>(TEXT("Row"), TEXT("test"));
	ASSERT_EQ(Stored->Trios.Num(), 1);
	EXPECT_TRUE(Stored->Trios[0].Parameters.Contains(TEXT("two color")));
	EXPECT_TRUE(FTestConfigRow::StaticStruct()->IsChildOf(FTableRowBase::StaticStruct()));
}

TEST_F(DataTableTest, PrimaryAssetLabelsRoundTrip)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Chunks/3001/Label"));
	UPrimaryAssetLabel* Label = NewObject<UPrimaryAssetLabel>(Package, TEXT("Label"), RF_Public | RF_Standalone);
	Label->Rules.ChunkId = 3001;
	Label->Rules.CookRule = EPrimaryAssetCookRule::AlwaysCook;
	Label->bLabelAssetsInMyDirectory = false;
	Label->bIsRuntimeLabel = true;
	// A soft path is enough here: the label can name the table without that asset being loaded.
	Label->ExplicitAssets.Add(TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Game/Chunks/3001/DataTable.DataTable"))));
	ASSERT_TRUE(Save(Package));
	Unload(Package);

	UPrimaryAssetLabel* Loaded = LoadObject<UPrimaryAssetLabel>(nullptr, TEXT("/Game/Chunks/3001/Label"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Rules.ChunkId, 3001);
	EXPECT_EQ(Loaded->Rules.CookRule, EPrimaryAssetCookRule::AlwaysCook);
	// Priority is never set above, so -1 is the default of the rules.
	EXPECT_EQ(Loaded->Rules.Priority, -1);
	EXPECT_FALSE(Loaded->bLabelAssetsInMyDirectory);
	EXPECT_TRUE(Loaded->bIsRuntimeLabel);
	ASSERT_EQ(Loaded->ExplicitAssets.Num(), 1);
	EXPECT_EQ(Loaded->ExplicitAssets[0].ToSoftObjectPath().GetLongPackageName(), TEXT("/Game/Chunks/3001/DataTable"));
	// The id joins the label's type and its object name with a colon.
	EXPECT_EQ(Loaded->GetPrimaryAssetId().ToString(), TEXT("PrimaryAssetLabel:Label"));
	Unload(Loaded->GetOutermost());
}
