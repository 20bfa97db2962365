/*
 * Fills rows with references of many kinds, puts them into an in-memory table and compares the
 * paths that FVandelDataTableRefs collects with a list in exact order. The first test covers each
 * kind of field and repeated references, the second the nested structs of the real content rows,
 * the third null arguments. Each test starts with a scope object that unloads its "/Game/"
 * packages at the end, which lets the tests reuse the same asset names.
 */
#include "VandelDataTableRefs.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "Tests/ChunkTools/VandelRefsTestTypes.h"
#include "basechunk.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags RefsTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// One path per line, so a single comparison catches a missing, extra, repeated or misplaced
	// path and a failure shows the whole list.
	FString PathsText(const TArray<FSoftObjectPath>& Paths)
	{
		return FString::JoinBy(Paths, TEXT("\n"), [](const FSoftObjectPath& Path) { return Path.ToString(); });
	}

	UTexture2D* MakeTexture(const TCHAR* Name)
	{
		return FVandelChunkTestAssets::Make<UTexture2D>(FString(TEXT("/Game/VandelRefs/")) + Name);
	}

	UDataTable* MakeTable(const UScriptStruct* RowStruct)
	{
		UDataTable* Table = FVandelChunkTestAssets::Make<UDataTable>(TEXT("/Game/VandelRefs/DataTable"));
		// The cast only fits the table's non-const field. Null is allowed and gives the table
		// without a row struct that the last test needs.
		Table->RowStruct = const_cast<UScriptStruct*>(RowStruct);
		return Table;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDataTableRefsKindsTest,
	"VandelEditor.ChunkTools.DataTableRefs.EveryReferenceKindOnceInFirstOrder", RefsTestFlags)

bool FVandelDataTableRefsKindsTest::RunTest(const FString& Parameters)
{
	// Declared first and so destroyed last: the rows that point to the textures are gone before
	// the packages are unloaded.
	const FVandelScopedGamePackages ScopedPackages;
	FVandelRefsTestRow Row;
	// Nothing exists at this path, so it can only be found by reading the path and not by loading
	// the object.
	Row.Soft = TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Game/pet/6001/NotLoaded.NotLoaded")));
	Row.Hard = MakeTexture(TEXT("Hard"));
	Row.Class = UTexture::StaticClass();
	Row.SoftClass = TSoftClassPtr<UObject>(FSoftObjectPath(TEXT("/Game/pet/6001/BP_Pet.BP_Pet_C")));
	Row.Weak = MakeTexture(TEXT("Weak"));
	Row.Path = FSoftObjectPath(TEXT("/Game/pet/6001/Level.Level"));
	Row.ClassPath = FSoftClassPath(TEXT("/Game/pet/6001/OnlyAClassPath.OnlyAClassPath_C"));
	FVandelRefsTestInner& Inner = Row.Inners.AddDefaulted_GetRef();
	Inner.Soft = TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Game/pet/6001/InArray.InArray")));
	// Of these three only the first adds a path: null is skipped, and Row.Hard was already listed
	// from its own field.
	Inner.Hards = {MakeTexture(TEXT("InArrayHard")), nullptr, Row.Hard};
	Row.InnerByName.Add(TEXT("Value")).Soft =
		TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Game/pet/6001/MapValue.MapValue")));
	// The expected list has neither this map key, nor the set element below, nor OnlyAClassPath
	// from above. The comparison is exact, so collecting one of them would fail the test, whereas
	// the map value is expected.
	Row.CountByObject.Add(MakeTexture(TEXT("MapKey")), 1);
	Row.ObjectSet.Add(MakeTexture(TEXT("SetElement")));
	Row.Fixed[0] = MakeTexture(TEXT("Fixed0"));
	// Fixed[1] stays unset, to show that a gap in a fixed array neither adds a path nor ends the
	// walk.
	Row.Fixed[2] = MakeTexture(TEXT("Fixed2"));
	Row.Old_DEPRECATED = MakeTexture(TEXT("Deprecated"));
	Row.BaseHard = MakeTexture(TEXT("BaseHard"));

	FVandelRefsTestRow Second;
	// Hard and Path repeat the first row, so this row adds only its Soft path. That path comes
	// last although Soft is filled first in a row, because the order follows the first sighting
	// across all rows.
	Second.Hard = Row.Hard;
	Second.Path = Row.Path;
	Second.Soft = TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Game/pet/6001/SecondRow.SecondRow")));

	UDataTable* Table = MakeTable(FVandelRefsTestRow::StaticStruct());
	// AddRow copies the row, so every field has to be set before this.
	Table->AddRow(TEXT("First"), Row);
	Table->AddRow(TEXT("Second"), Second);

	const TArray<FString> Expected = {
		TEXT("/Game/pet/6001/NotLoaded.NotLoaded"),
		TEXT("/Game/VandelRefs/Hard.Hard"),
		TEXT("/Script/Engine.Texture"),
		TEXT("/Game/pet/6001/BP_Pet.BP_Pet_C"),
		TEXT("/Game/VandelRefs/Weak.Weak"),
		TEXT("/Game/pet/6001/Level.Level"),
		TEXT("/Game/pet/6001/InArray.InArray"),
		TEXT("/Game/VandelRefs/InArrayHard.InArrayHard"),
		TEXT("/Game/pet/6001/MapValue.MapValue"),
		TEXT("/Game/VandelRefs/Fixed0.Fixed0"),
		TEXT("/Game/VandelRefs/Fixed2.Fixed2"),
		TEXT("/Game/VandelRefs/Deprecated.Deprecated"),
		TEXT("/Game/VandelRefs/BaseHard.BaseHard"),
		TEXT("/Game/pet/6001/SecondRow.SecondRow"),
	};
	TestEqual(TEXT("collected paths"), PathsText(FVandelDataTableRefs::CollectSoftReferences(Table)),
		FString::Join(Expected, TEXT("\n")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDataTableRefsContentModelTest,
	"VandelEditor.ChunkTools.DataTableRefs.ContentModelRowsDeepInside", RefsTestFlags)

bool FVandelDataTableRefsContentModelTest::RunTest(const FString& Parameters)
{
	const FVandelScopedGamePackages ScopedPackages;
	FCharacterConfig Row;
	Row.BaseBody = FVandelChunkTestAssets::Make<USkeletalMesh>(TEXT("/Game/VandelRefs/Body"));
	Row.Hairs.AddDefaulted_GetRef().Groom = FVandelChunkTestAssets::Make<UGroomAsset>(TEXT("/Game/VandelRefs/Hair"));
	Row.Head.LeftEye.Textures.Add(TEXT("瞳孔贴图"), MakeTexture(TEXT("Iris")));
	// Hat points into the map's storage; adding another entry to Row.Asset while it is in use
	// could move it.
	FCharacterAsset& Hat = Row.Asset.Add(TEXT("hat"));
	Hat.AnimBlueprint = UTexture::StaticClass();
	Hat.Materials.Add(TEXT("cloth")).Textures.Add(TEXT("base"), MakeTexture(TEXT("ClothBase")));
	// A name with a number holds no reference and must add nothing to the list.
	Row.OtherCommands.Add(TEXT("r.Test"), 1.0f);

	UDataTable* Table = MakeTable(FCharacterConfig::StaticStruct());
	Table->AddRow(TEXT("Character"), Row);

	const TArray<FString> Expected = {
		TEXT("/Game/VandelRefs/Body.Body"),
		TEXT("/Game/VandelRefs/Hair.Hair"),
		TEXT("/Game/VandelRefs/Iris.Iris"),
		TEXT("/Script/Engine.Texture"),
		TEXT("/Game/VandelRefs/ClothBase.ClothBase"),
	};
	TestEqual(TEXT("collected paths"), PathsText(FVandelDataTableRefs::CollectSoftReferences(Table)),
		FString::Join(Expected, TEXT("\n")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDataTableRefsNothingTest,
	"VandelEditor.ChunkTools.DataTableRefs.NothingWithoutTableOrRowStruct", RefsTestFlags)

bool FVandelDataTableRefsNothingTest::RunTest(const FString& Parameters)
{
	const FVandelScopedGamePackages ScopedPackages;
	TestEqual(TEXT("no table"), FVandelDataTableRefs::CollectSoftReferences(nullptr).Num(), 0);
	TestEqual(TEXT("no row struct"), FVandelDataTableRefs::CollectSoftReferences(MakeTable(nullptr)).Num(), 0);

	// All three calls append to this one array, so the single count at the end covers them
	// together.
	TArray<FSoftObjectPath> Paths;
	FVandelDataTableRefs::CollectFromStruct(nullptr, FVandelRefsTestRow::StaticStruct(), Paths);
	FVandelRefsTestRow Row;
	// The row holds a real path, so the zero shows that the missing struct or property stopped the
	// walk, not that there was nothing to find.
	Row.Path = FSoftObjectPath(TEXT("/Game/pet/6001/Level.Level"));
	FVandelDataTableRefs::CollectFromStruct(&Row, nullptr, Paths);
	FVandelDataTableRefs::CollectFromProperty(nullptr, &Row, Paths);
	TestEqual(TEXT("paths from missing arguments"), Paths.Num(), 0);
	return true;
}

#endif
