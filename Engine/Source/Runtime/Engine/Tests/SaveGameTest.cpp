// Save games: one file per slot, properties by name.
#include "AssetTestHelpers.h"
#include "AssetTestTypes.h"

#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

// Saves pass through UGameplayStatics and come back as new objects, which are then compared with
// the values that went in. The slot tests also look at the resulting files under ProjectDir, so
// they cover the file layout as well as the API. The layout-change test skips slots: it takes the
// bytes from SaveGameToMemory and unpacks them by hand into a different class. The failure test
// feeds in bad slot names, unsuitable classes and spoiled files, and expects false or null in
// return.
class SaveGameTest : public FAssetTestBase
{
};

TEST_F(SaveGameTest, ASlotRoundTripsItsObject)
{
	UTestSaveGame* Save = Cast<UTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UTestSaveGame::StaticClass()));
	ASSERT_NE(Save, nullptr);
	Save->LastIndex = 12;
	// Add with a key alone inserts a default value and returns a reference to it, so the nested
	// Colors map can be filled in the same expression.
	Save->Decals.Add(3).Colors.Add(TEXT("tint"), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	Save->Locations = {FVector(1.5, 2.5, 3.5)};
	Save->Title = TEXT("存档");
	// The slash in the slot name becomes a subdirectory: light/Evening ends up as
	// light/Evening.sav below Saved/SaveGames.
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, TEXT("light/Evening"), 0));
	EXPECT_TRUE(FPaths::FileExists(ProjectDir + TEXT("Saved/SaveGames/light/Evening.sav")));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("light/Evening"), 0));

	UTestSaveGame* Loaded = Cast<UTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("light/Evening"), 0));
	ASSERT_NE(Loaded, nullptr);
	// A different object shows that the values below were read back, not seen again through the
	// original instance.
	EXPECT_NE(Loaded, Save);
	EXPECT_EQ(Loaded->LastIndex, 12);
	EXPECT_EQ(Loaded->Decals.FindChecked(3).Colors.FindChecked(TEXT("tint")).R, 1.0f);
	ASSERT_EQ(Loaded->Locations.Num(), 1);
	EXPECT_EQ(Loaded->Locations[0].Y, 2.5);
	EXPECT_EQ(Loaded->Title, TEXT("存档"));

	EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("light/Evening"), 0));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("light/Evening"), 0));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("light/Evening"), 0), nullptr);
}

TEST_F(SaveGameTest, RenamedAndAddedPropertiesDoNotCorruptOlderSaves)
{
	UTestSaveGame* Old = Cast<UTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UTestSaveGame::StaticClass()));
	Old->LastIndex = 5;
	Old->Locations = {FVector(7.0, 8.0, 9.0)};
	Old->Title = TEXT("kept");
	TArray<uint8> Data;
	ASSERT_TRUE(UGameplayStatics::SaveGameToMemory(Old, Data));

	// The same bytes read into the newer layout: known names load, the renamed one keeps its default.
	UTestSaveGameV2* Newer = NewObject<UTestSaveGameV2>();
	// The reader and the proxy archive share one position. The magic number, version and class
	// path have to be read first, in this order, so that Serialize starts at the first property.
	FMemoryReader Reader(Data, true);
	uint32 Magic = 0;
	int32 Version = 0;
	FString ClassPath;
	Reader << Magic << Version << ClassPath;
	FObjectAndNameAsStringProxyArchive Archive(Reader, true);
	Newer->Serialize(Archive);
	EXPECT_FALSE(Archive.IsError());
	// The saved LastIndex of 5 has no property of that name here, so it is dropped and
	// LastDecalIndex stays at -1.
	EXPECT_EQ(Newer->LastDecalIndex, -1);
	ASSERT_EQ(Newer->Locations.Num(), 1);
	EXPECT_EQ(Newer->Locations[0].Z, 9.0);
	EXPECT_EQ(Newer->Title, TEXT("kept"));
	// The older bytes hold no entry for this flag, so loading leaves its default of true alone.
	EXPECT_TRUE(Newer->bNewFlag);
}

TEST_F(SaveGameTest, BadSlotsAndDamagedFilesFailCleanly)
{
	UTestSaveGame* Save = Cast<UTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UTestSaveGame::StaticClass()));
	for (const TCHAR* Slot :
		{TEXT("../Escape"), TEXT("/abs"), TEXT(""), TEXT("a/../b"), TEXT("bad:name"), TEXT("a//b")})
	{
		EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Save, Slot, 0)) << TCHAR_TO_UTF8(Slot);
		EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0)) << TCHAR_TO_UTF8(Slot);
	}
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(UObject::StaticClass()), nullptr);
	// The base class itself is refused too; a save object needs a class derived from it.
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(USaveGame::StaticClass()), nullptr);

	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, TEXT("Damaged"), 0));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *(ProjectDir + TEXT("Saved/SaveGames/Damaged.sav"))));
	// Half the bytes leave a file that exists but ends early. Loading must give null, not a partly
	// filled object.
	Bytes.SetNum(Bytes.Num() / 2);
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *(ProjectDir + TEXT("Saved/SaveGames/Damaged.sav"))));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Damaged"), 0), nullptr);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a save"), *(ProjectDir + TEXT("Saved/SaveGames/Foreign.sav"))));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Foreign"), 0), nullptr);
}
