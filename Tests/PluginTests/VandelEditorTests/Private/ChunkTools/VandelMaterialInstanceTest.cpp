/*
 * Checks how CreateMaterialInstance makes a child of a shipped parent material in a chunk's
 * Materials folder. The tests pass a chunk id and a row number of the parent table, then compare
 * the returned flag and the exact log text. Log is reused between calls, so those comparisons also
 * require a call to replace the old text rather than append to it. The chunk test project is set
 * up before the first creation, and loaded game packages are dropped where a test depends on what
 * reached the disk.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "HAL/FileFaultInjection.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Testing/PackageSaveTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags MaterialTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// Rows 0 to 6 form the body group, so 7 is the first row of clothes and accessories. Expected
	// names, paths and messages below are written for this row, which the table test pins down.
	constexpr int32 ClothRow = 7;

	FString MaterialsDir(const FString& ChunkId)
	{
		return FPaths::Combine(FVandelChunkTools::ChunkDiskDir(ChunkId), TEXT("Materials"));
	}

	/** The message of one instance of the cloth row named InstanceName in chunk 4002. */
	FString ClothCreated(const TCHAR* InstanceName)
	{
		// InstanceName goes in twice, in the brackets and at the end of the package path, so
		// cloth_1 ends in /Materials/cloth_1 (cloth_1 in both places).
		return FString::Printf(TEXT("材质实例已创建: 衣服材质 (%s)\n  /Game/MetaHumans/4002/Materials/%s"),
			InstanceName, InstanceName);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelParentMaterialTableTest,
	"VandelEditor.ChunkPrep.Materials.TableListsTheShippedParentsByGroup", MaterialTestFlags)

bool FVandelParentMaterialTableTest::RunTest(const FString& Parameters)
{
	const TArray<FVandelParentMaterial>& Table = FVandelChunkTools::ParentMaterialTable();
	// Compares addresses, not contents: a table built anew for each call would fail.
	TestEqual(TEXT("one table"), &FVandelChunkTools::ParentMaterialTable(), &Table);
	// Stops here on a wrong count, because the checks below index ClothRow, which a shorter table
	// might not have.
	if (!TestEqual(TEXT("rows"), Table.Num(), 15))
	{
		return false;
	}
	const FString Groups =
		FString::JoinBy(Table, TEXT(","), [](const FVandelParentMaterial& Row) { return Row.Group; });
	TestEqual(TEXT("seven body rows, then eight of clothes and accessories"), Groups,
		FString(TEXT(
			"身体,身体,身体,身体,身体,身体,身体,衣服饰品,衣服饰品,衣服饰品,衣服饰品,衣服饰品,衣服饰品,衣服饰品,衣服饰品")));
	// The three fields are joined without separators: cloth, then /vandel/Common/cloth/cloth, then
	// the label.
	TestEqual(TEXT("the cloth row"), Table[ClothRow].Name + Table[ClothRow].ParentPath + Table[ClothRow].Label,
		FString(TEXT("cloth/vandel/Common/cloth/cloth衣服材质")));
	for (const FVandelParentMaterial& Row : Table)
	{
		// The short name is what follows the last slash, so /vandel/Common/cloth/cloth must belong
		// to the row named cloth.
		TestEqual(Row.Name + TEXT(" is the parent's asset name"), FPackageName::GetShortName(Row.ParentPath), Row.Name);
		TestNotNull(Row.Name + TEXT(" ships with the plug-in"),
			LoadObject<UMaterialInterface>(nullptr, *Row.ParentPath));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMaterialInstanceNamesTest,
	"VandelEditor.ChunkPrep.Materials.EachClickMakesAnInstanceUnderAFreeName", MaterialTestFlags)

bool FVandelMaterialInstanceNamesTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	FString Log;
	// The same call three times: the bare name goes first, then the suffix counts up from _1, so a
	// repeated click does not replace an earlier instance.
	for (const TCHAR* Expected : {TEXT("cloth"), TEXT("cloth_1"), TEXT("cloth_2")})
	{
		TestTrue(FString(Expected) + TEXT(" created"),
			FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log));
		TestEqual(FString(Expected) + TEXT(" message"), Log, ClothCreated(Expected));
	}

	// With the packages still in memory, LoadObject could return the object just made and prove
	// nothing about the saved file.
	FVandelChunkTestAssets::UnloadGamePackages();
	const UMaterialInstanceConstant* Instance =
		LoadObject<UMaterialInstanceConstant>(nullptr, TEXT("/Game/MetaHumans/4002/Materials/cloth_1"));
	// The conditions are ordered so that a failed load or a missing parent fails the test instead
	// of dereferencing null.
	TestTrue(TEXT("saved with the row's parent"),
		Instance && Instance->Parent && Instance->Parent->GetPathName() == TEXT("/vandel/Common/cloth/cloth.cloth"));
	TestTrue(TEXT("no parameter of its own"),
		Instance && Instance->ScalarParameterValues.IsEmpty() && Instance->VectorParameterValues.IsEmpty()
			&& Instance->TextureParameterValues.IsEmpty());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMaterialTakenNamesTest,
	"VandelEditor.ChunkPrep.Materials.NamesOnDiskOrInMemoryAreTaken", MaterialTestFlags)

bool FVandelMaterialTakenNamesTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	FString Log;
	// Takes the name cloth on disk; the unload then removes it from memory. With cloth_1 and
	// cloth_2 taken below, cloth_3 is the first name left.
	FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log);
	FVandelChunkTestAssets::UnloadGamePackages();
	// Not a package at all, and never loaded: its name is still taken.
	FFileHelper::SaveStringToFile(TEXT("not a package"),
		*FPaths::Combine(MaterialsDir(TEXT("4002")), TEXT("cloth_1.uasset")));
	// Made in the editor and not saved yet.
	CreatePackage(TEXT("/Game/MetaHumans/4002/Materials/cloth_2"));

	TestTrue(TEXT("created"), FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log));
	TestEqual(TEXT("the first free name"), Log, ClothCreated(TEXT("cloth_3")));
	FString Unrelated;
	// Reads the file back, because a search that looked only at loaded packages would have picked
	// cloth_1 and written over it.
	FFileHelper::LoadFileToString(Unrelated, *FPaths::Combine(MaterialsDir(TEXT("4002")), TEXT("cloth_1.uasset")));
	TestEqual(TEXT("the unrelated file is left alone"), Unrelated, FString(TEXT("not a package")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMaterialRefusalTest, "VandelEditor.ChunkPrep.Materials.RefusalsCreateNothing",
	MaterialTestFlags)

bool FVandelMaterialRefusalTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	struct FCase
	{
		const TCHAR* ChunkId;
		int32 Index;
		const TCHAR* Log;
	};
	// The table has 15 rows, so 14 is the last valid index and 15 is just past it. The first case
	// has an empty chunk id as well, yet expects the index message: the index is checked before
	// the id.
	const FCase Cases[] = {
		{TEXT(""), 15, TEXT("材质索引无效: 15")},
		{TEXT("4002"), -1, TEXT("材质索引无效: -1")},
		{TEXT(""), ClothRow, TEXT("ChunkId 不能为空")},
		{TEXT("../4002"), ClothRow, TEXT("Chunk ID 无效: ../4002")},
	};
	for (const FCase& Case : Cases)
	{
		FString Log;
		TestFalse(FString::Printf(TEXT("\"%s\" %d refused"), Case.ChunkId, Case.Index),
			FVandelChunkTools::CreateMaterialInstance(Case.ChunkId, Case.Index, Log));
		TestEqual(FString::Printf(TEXT("\"%s\" %d log"), Case.ChunkId, Case.Index), Log, FString(Case.Log));
	}
	// One look after the loop covers all the cases, as they share the project.
	TestFalse(TEXT("nothing created"), Project.HasContent());

	// Stays in force until the function returns, so it is declared after the cases that need no
	// missing parent.
	const FVandelScopedMissingPluginContent NoPluginContent;
	FString Log;
	TestFalse(TEXT("no parent"), FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log));
	TestEqual(TEXT("no parent log"), Log, FString(TEXT("[cloth] 源材质不存在: /vandel/Common/cloth/cloth")));
	// A package left behind in memory would keep the name cloth taken, and a later attempt would
	// get cloth_1.
	TestNull(TEXT("no package for it"), FindPackage(nullptr, TEXT("/Game/MetaHumans/4002/Materials/cloth")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMaterialFailureTest,
	"VandelEditor.ChunkPrep.Materials.FolderAndSaveFailuresAreReported", MaterialTestFlags)

bool FVandelMaterialFailureTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	FString Log;
	FFileFaultInjection::FailDirectoryCreation(MaterialsDir(TEXT("4002")));
	TestFalse(TEXT("no folder"), FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log));
	TestEqual(TEXT("no folder log"), Log, TEXT("创建 Materials 目录失败: ") + MaterialsDir(TEXT("4002")));
	// If the folder fault stayed, the next call would stop at the directory again and never reach
	// the save.
	FFileFaultInjection::ClearAll();

	// The failed save logs an error, which would fail the test unless it is announced beforehand;
	// exactly one is expected.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains, 1);
	{
		// Matches the path ending in /Materials/cloth but not cloth_1, and the inner scope ends
		// the fault before the next click.
		const FScopedPackageSaveFailure SaveFailure(
			[](const FString& PackageName) { return PackageName.EndsWith(TEXT("/Materials/cloth")); });
		TestFalse(TEXT("not saved"), FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log));
		TestEqual(TEXT("not saved log"), Log, FString(TEXT("[cloth] 保存失败")));
	}
	// The unsaved instance stays in the editor under its name; the next click makes another.
	TestTrue(TEXT("next click"), FVandelChunkTools::CreateMaterialInstance(TEXT("4002"), ClothRow, Log));
	TestEqual(TEXT("next click log"), Log, ClothCreated(TEXT("cloth_1")));
	return true;
}

#endif
