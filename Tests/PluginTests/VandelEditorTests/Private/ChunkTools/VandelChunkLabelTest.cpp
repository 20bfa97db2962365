/*
 * Checks how WriteLabelFromDataTable turns the references in a chunk's DataTable into the explicit
 * asset list of its label, and how SaveAssetPackage writes a single asset. The tests prepare
 * assets inside an FVandelChunkTestProject, run the tool, then compare its return value, the exact
 * log text and the files. Saved results are read through LoadFromDisk, which unloads the game
 * packages first, so objects still in memory cannot hide a save that did not happen.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "Tests/ChunkTools/VandelRefsTestTypes.h"
#include "basechunk.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Engine/PrimaryAssetLabel.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "UObject/SavePackage.h"
#include "Testing/PackageSaveTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LabelTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Joins the paths in list order, so one string comparison covers missing, extra, repeated and
	// reordered entries and prints both lists on failure.
	FString ExplicitAssetsText(const UPrimaryAssetLabel& Label)
	{
		return FString::JoinBy(Label.ExplicitAssets, TEXT("\n"),
			[](const TSoftObjectPtr<UObject>& Entry) { return Entry.ToSoftObjectPath().ToString(); });
	}

	/** The asset as its package file holds it: everything loaded is dropped first. */
	template <typename T>
	T* LoadFromDisk(const FString& PackageName)
	{
		// Unloading also affects objects returned by an earlier call, so callers finish with one
		// asset before they load the next. A package name without an object name loads the object
		// named like its package.
		FVandelChunkTestAssets::UnloadGamePackages();
		return LoadObject<T>(nullptr, *PackageName);
	}

	bool ContentFileExists(const FString& RelativePath)
	{
		return FPaths::FileExists(FPaths::Combine(FPaths::ProjectContentDir(), RelativePath));
	}

	// Holds just a path, so the target need not exist; Body, BP_Hat and the neighbouring chunks'
	// assets are not created here.
	TSoftObjectPtr<UObject> SoftTo(const TCHAR* ObjectPath)
	{
		return TSoftObjectPtr<UObject>(FSoftObjectPath(ObjectPath));
	}

	/** Chunk 4123 with a saved DataTable of test rows and a label left behind by an older run. */
	void SaveChunk4123()
	{
		UTexture2D* Skin = FVandelChunkTestAssets::Make<UTexture2D>(TEXT("/Game/MetaHumans/4123/Textures/Skin"));
		UTexture2D* Noise = FVandelChunkTestAssets::Make<UTexture2D>(TEXT("/Game/Shared/T_Noise"));
		// Both textures are saved because the rows reference them directly, and the table has to
		// find them again after the packages are unloaded.
		FVandelChunkTestAssets::Save(Skin);
		FVandelChunkTestAssets::Save(Noise);

		FVandelRefsTestRow First;
		// The first row puts a reference into each kind of field: soft, hard, class, soft class,
		// plain path, array, map and fixed array. Body, Skin and BP_Hat lie inside the chunk's
		// folder and belong in the label; the engine class and the /vandel path do not.
		First.Soft = SoftTo(TEXT("/Game/MetaHumans/4123/Mesh/Body.Body"));
		First.Hard = Skin;
		First.Class = UTexture2D::StaticClass();
		First.SoftClass = TSoftClassPtr<UObject>(FSoftObjectPath(TEXT("/Game/MetaHumans/4123/BP_Hat.BP_Hat_C")));
		First.Path = FSoftObjectPath(TEXT("/vandel/Common/cloth/cloth.cloth"));
		FVandelRefsTestInner& Inner = First.Inners.AddDefaulted_GetRef();
		// 41230 begins with the text 4123 but is another folder, so a plain prefix comparison
		// without the closing slash would wrongly take it in.
		Inner.Soft = SoftTo(TEXT("/Game/MetaHumans/41230/Other.Other"));
		Inner.Hards = {Skin};
		// This is the label's own path. It lies inside the chunk, yet a label must not list
		// itself.
		First.InnerByName.Add(TEXT("Self")).Soft = SoftTo(TEXT("/Game/MetaHumans/4123/4123.4123"));
		First.Fixed[0] = Noise;
		FVandelRefsTestRow Second;
		// A neighbouring chunk must stay out, and Skin, already referenced by the first row, must
		// not be listed twice.
		Second.Soft = SoftTo(TEXT("/Game/MetaHumans/4124/Neighbour.Neighbour"));
		Second.Hard = Skin;

		UDataTable* Table = FVandelChunkTestAssets::Make<UDataTable>(TEXT("/Game/MetaHumans/4123/DataTable"));
		Table->RowStruct = FVandelRefsTestRow::StaticStruct();
		Table->AddRow(TEXT("First"), First);
		Table->AddRow(TEXT("Second"), Second);
		FVandelChunkTestAssets::Save(Table);

		UPrimaryAssetLabel* Old = FVandelChunkTestAssets::Make<UPrimaryAssetLabel>(TEXT("/Game/MetaHumans/4123/4123"));
		// These values differ from what the tool should write, so leftovers show up. Priority is
		// the exception: its 7 must survive, which shows that the existing label is updated and
		// not replaced by a new one.
		Old->Rules.Priority = 7;
		Old->Rules.ChunkId = 1;
		Old->Rules.CookRule = EPrimaryAssetCookRule::NeverCook;
		Old->bLabelAssetsInMyDirectory = true;
		Old->ExplicitAssets = {SoftTo(TEXT("/Game/MetaHumans/4123/Gone.Gone"))};
		FVandelChunkTestAssets::Save(Old);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLabelFromTableTest,
	"VandelEditor.ChunkTools.Label.RebuiltFromTheAssetsInsideTheChunk", LabelTestFlags)

bool FVandelLabelFromTableTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	SaveChunk4123();
	// Makes the tool start from the saved files and not from the objects just built in memory.
	FVandelChunkTestAssets::UnloadGamePackages();

	// Starts with text in the log, so the exact comparison below also proves that the tool
	// replaces it and does not append.
	FString Log = TEXT("earlier text");
	TestTrue(TEXT("label written"), FVandelChunkTools::WriteLabelFromDataTable(TEXT("4123"), Log));
	TestEqual(TEXT("log"), Log, FString(TEXT("已按 DataTable 引用写入标签: 4 个资产 (精确小包)\n")));

	const UPrimaryAssetLabel* Label = LoadFromDisk<UPrimaryAssetLabel>(TEXT("/Game/MetaHumans/4123/4123"));
	if (!TestNotNull(TEXT("saved label"), Label))
	{
		return false;
	}
	// The order follows the first row's fields, with the table itself last. Three referenced
	// assets plus the table make the 4 in the log message.
	const TArray<FString> Expected = {
		TEXT("/Game/MetaHumans/4123/Mesh/Body.Body"),
		TEXT("/Game/MetaHumans/4123/Textures/Skin.Skin"),
		TEXT("/Game/MetaHumans/4123/BP_Hat.BP_Hat_C"),
		TEXT("/Game/MetaHumans/4123/DataTable.DataTable"),
	};
	TestEqual(TEXT("explicit assets"), ExplicitAssetsText(*Label), FString::Join(Expected, TEXT("\n")));
	TestEqual(TEXT("chunk id"), Label->Rules.ChunkId, 4123);
	TestTrue(TEXT("always cooked"), Label->Rules.CookRule == EPrimaryAssetCookRule::AlwaysCook);
	TestEqual(TEXT("priority untouched"), Label->Rules.Priority, 7);
	TestFalse(TEXT("labels only its explicit assets"), !!Label->bLabelAssetsInMyDirectory);
	TestTrue(TEXT("runtime label"), !!Label->bIsRuntimeLabel);

	// Loading the table unloads the label, which is why the label's checks all come before this.
	const UDataTable* Table = LoadFromDisk<UDataTable>(TEXT("/Game/MetaHumans/4123/DataTable"));
	TestTrue(TEXT("the existing table keeps its row struct"),
		Table && Table->GetRowStruct() == FVandelRefsTestRow::StaticStruct());
	// A table that failed to load counts as 0 rows, so the check fails instead of dereferencing
	// null.
	TestEqual(TEXT("and its rows"), Table ? Table->GetNumRows() : 0, 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLabelFreshChunkTest,
	"VandelEditor.ChunkTools.Label.FreshChunkGetsItsTableAndLabel", LabelTestFlags)

bool FVandelLabelFreshChunkTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	FString Log;
	// Nothing is prepared for 6001, so the tool has to create the table itself. A new table has no
	// rows and thus no references, which leaves the table as the 1 asset in the log.
	TestTrue(TEXT("label written"), FVandelChunkTools::WriteLabelFromDataTable(TEXT("6001"), Log));
	TestEqual(TEXT("log"), Log, FString(TEXT("已按 DataTable 引用写入标签: 1 个资产 (精确小包)\n")));
	TestTrue(TEXT("table file"), ContentFileExists(TEXT("pet/6001/DataTable.uasset")));
	TestTrue(TEXT("label file"), ContentFileExists(TEXT("pet/6001/6001.uasset")));

	const UDataTable* Table = LoadFromDisk<UDataTable>(TEXT("/Game/pet/6001/DataTable"));
	TestTrue(TEXT("new table has the chunk's row struct"),
		Table && Table->GetRowStruct() == FPetConfigRow::StaticStruct());
	const UPrimaryAssetLabel* Label = LoadFromDisk<UPrimaryAssetLabel>(TEXT("/Game/pet/6001/6001"));
	// Label is tested first, so a label that failed to load fails the check without being
	// dereferenced.
	TestTrue(TEXT("label lists the table alone"),
		Label && ExplicitAssetsText(*Label) == TEXT("/Game/pet/6001/DataTable.DataTable"));
	TestEqual(TEXT("chunk id"), Label ? Label->Rules.ChunkId : 0, 6001);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLabelRefusalTest,
	"VandelEditor.ChunkTools.Label.IdsThatNameNoChunkCreateNothing", LabelTestFlags)

bool FVandelLabelRefusalTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	struct FCase
	{
		const TCHAR* ChunkId;
		const TCHAR* Log;
	};
	// An empty id has a message of its own; the others are repeated unchanged in the log. They
	// cover both kinds of slash, parent folders, a dot, and a leading space, which must be refused
	// and not trimmed.
	const FCase Cases[] = {
		{TEXT(""), TEXT("ChunkId 不能为空")},
		{TEXT("1/../../x"), TEXT("Chunk ID 无效: 1/../../x")},
		{TEXT("..\\6001"), TEXT("Chunk ID 无效: ..\\6001")},
		{TEXT(" 2001"), TEXT("Chunk ID 无效:  2001")},
		{TEXT("6001.x"), TEXT("Chunk ID 无效: 6001.x")},
	};
	for (const FCase& Case : Cases)
	{
		FString Log;
		TestFalse(FString::Printf(TEXT("\"%s\" refused"), Case.ChunkId),
			FVandelChunkTools::WriteLabelFromDataTable(Case.ChunkId, Log));
		TestEqual(FString::Printf(TEXT("\"%s\" log"), Case.ChunkId), Log, FString(Case.Log));
	}
	// The cases share one project, so a single check after the loop catches a file left by one of
	// them.
	TestFalse(TEXT("nothing written"), Project.HasContent());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLabelSaveFailureTest, "VandelEditor.ChunkTools.Label.FailedSavesAreReported",
	LabelTestFlags)

bool FVandelLabelSaveFailureTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* FailingPackage;
		const TCHAR* Log;
	};
	// The table is saved before the label, so the second case gets past a successful table save
	// and fails at the label. The log must name the package that failed.
	const FCase Cases[] = {
		{TEXT("/Game/pet/6001/DataTable"), TEXT("DataTable 保存失败: /Game/pet/6001/DataTable")},
		{TEXT("/Game/pet/6001/6001"), TEXT("标签保存失败: /Game/pet/6001/6001")},
	};
	// One save failure is expected per case, so the count follows the array when a case is added.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains, UE_ARRAY_COUNT(Cases));
	for (const FCase& Case : Cases)
	{
		// Created inside the loop, so the table saved in one case does not carry over into the
		// next.
		const FVandelChunkTestProject Project;
		const FString Failing = Case.FailingPackage;
		// Captures the name by value, so the hook does not depend on a local of this iteration. It
		// matches the full package name and lets the other saves through.
		UE::CoreUObject::SetPackageSaveFailureHook(
			[Failing](const FString& PackageName) { return PackageName == Failing; });
		FString Log;
		TestFalse(Failing + TEXT(" fails the label"), FVandelChunkTools::WriteLabelFromDataTable(TEXT("6001"), Log));
		TestEqual(Failing + TEXT(" log"), Log, FString(Case.Log));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveAssetPackageTest,
	"VandelEditor.ChunkTools.SaveAssetPackage.WritesTheFileAndAnnouncesTheAsset", LabelTestFlags)

bool FVandelSaveAssetPackageTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	UTexture2D* Skin = FVandelChunkTestAssets::Make<UTexture2D>(TEXT("/Game/pet/6001/Textures/Skin"));
	// Both refusals are checked before the listeners are attached, so they cannot affect the
	// counts below.
	TestFalse(TEXT("no package"), FVandelChunkTools::SaveAssetPackage(nullptr, Skin));
	TestFalse(TEXT("no asset"), FVandelChunkTools::SaveAssetPackage(Skin->GetOutermost(), nullptr));

	int32 NumSaved = 0;
	int32 NumAnnounced = 0;
	// Counts saves of whatever package, so the expected 1 also means that nothing else was saved
	// along with Skin.
	const FDelegateHandle SavedHandle = UPackage::PackageSavedWithContextEvent.AddLambda(
		[&NumSaved](const FString&, UPackage*, FObjectPostSaveContext) { ++NumSaved; });
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	// Adds 1 when the announced asset is Skin and 0 otherwise, so other assets do not disturb the
	// count.
	const FDelegateHandle CreatedHandle = Registry.OnInMemoryAssetCreated().AddLambda(
		[&NumAnnounced, Skin](UObject* Asset) { NumAnnounced += Asset == Skin; });
	const bool bSaved = FVandelChunkTools::SaveAssetPackage(Skin->GetOutermost(), Skin);
	// The handlers refer to local counters, so they must be gone before the test returns. Removing
	// them here also keeps the orphan save below out of the counts.
	UPackage::PackageSavedWithContextEvent.Remove(SavedHandle);
	Registry.OnInMemoryAssetCreated().Remove(CreatedHandle);

	TestTrue(TEXT("saved"), bSaved);
	TestTrue(TEXT("file"), ContentFileExists(TEXT("pet/6001/Textures/Skin.uasset")));
	TestFalse(TEXT("clean afterwards"), Skin->GetOutermost()->IsDirty());
	TestEqual(TEXT("saved event"), NumSaved, 1);
	TestEqual(TEXT("registry told"), NumAnnounced, 1);

	// A package of a folder that is no longer mounted has no file to go to.
	const FString Unmounted = FPaths::Combine(FPaths::ProjectDir(), TEXT("Unmounted/"));
	// The mount point exists just long enough to create the package under it. Once it is removed,
	// the package name no longer maps to a file, and the save has to return false without creating
	// the folder.
	FPackageName::RegisterMountPoint(TEXT("/VandelUnmounted/"), Unmounted);
	UPackage* Orphan = CreatePackage(TEXT("/VandelUnmounted/Orphan"));
	UTexture2D* OrphanAsset = NewObject<UTexture2D>(Orphan, TEXT("Orphan"), RF_Public | RF_Standalone);
	FPackageName::UnRegisterMountPoint(TEXT("/VandelUnmounted/"), Unmounted);
	TestFalse(TEXT("unmounted package"), FVandelChunkTools::SaveAssetPackage(Orphan, OrphanAsset));
	TestFalse(TEXT("nothing written for it"), FPaths::DirectoryExists(Unmounted));
	Orphan->MarkAsGarbage();
	return true;
}

#endif
