/*
 * Checks that preparing a chunk creates its data table, its label and, for a pet chunk, a child
 * blueprint, and that a repeated run leaves correct assets alone. The tests run PrepareChunk
 * inside a temporary project, compare its whole log, and then unload the "/Game/" packages and
 * load them again, so that the saved files are judged and not the objects in memory. The remaining
 * tests start from refused ids, a missing template, wrong existing assets and failing saves. In
 * those a problem with one asset must not keep the other assets from being handled.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "basechunk.h"
#include "Engine/Blueprint.h"
#include "Engine/DataTable.h"
#include "Engine/PrimaryAssetLabel.h"
#include "Engine/Texture2D.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "Testing/PackageSaveTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags PrepareTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Log lines that end in their own line break, so an expected log is built by joining them in
	// the order blueprint, table, label.
	const TCHAR* const TableCreated = TEXT("DataTable 已创建\n");
	const TCHAR* const TableRight = TEXT("DataTable 配置正确,跳过\n");
	const TCHAR* const LabelCreated = TEXT("标签已创建 (精确模式: 打包时写入 DataTable 引用清单)\n");
	const TCHAR* const LabelRight = TEXT("标签配置正确,跳过\n");
	const TCHAR* const LabelRepaired = TEXT("标签配置已修复 (AlwaysCook, 运行时标签)\n");

	/** Counts the packages saved while it lives. */
	class FSaveCounter
	{
	public:
		FSaveCounter()
		{
			// The handler captures this, so the counter must not be copied or moved, and the
			// destructor has to remove the handler before Saved is gone.
			Handle = UPackage::PackageSavedWithContextEvent.AddLambda(
				[this](const FString&, UPackage* Package, FObjectPostSaveContext) { Saved.Add(Package->GetName()); });
		}
		~FSaveCounter() { UPackage::PackageSavedWithContextEvent.Remove(Handle); }

		// Package names in the order of saving, which lets a test check what was saved as well as
		// how many.
		TArray<FString> Saved;

	private:
		FDelegateHandle Handle;
	};

	template <typename T>
	T* LoadFromDisk(const FString& PackageName)
	{
		// Without the unload, LoadObject would return the object still in memory and hide a failed
		// or skipped save. Pointers from an earlier call are invalid afterwards, so use each
		// result before loading the next asset.
		FVandelChunkTestAssets::UnloadGamePackages();
		return LoadObject<T>(nullptr, *PackageName);
	}

	bool ContentDirExists(const FString& RelativePath)
	{
		return FPaths::DirectoryExists(FPaths::Combine(FPaths::ProjectContentDir(), RelativePath));
	}

	bool ContentFileExists(const FString& RelativePath)
	{
		return FPaths::FileExists(FPaths::Combine(FPaths::ProjectContentDir(), RelativePath));
	}

	/** Whether the label on disk has the settings of the chunk numbered ChunkNumber's label. */
	bool HasChunkLabelRules(const UPrimaryAssetLabel* Label, int32 ChunkNumber)
	{
		// A null label gives false, so the result of LoadFromDisk can be passed in unchecked.
		return Label && Label->Rules.ChunkId == ChunkNumber
			&& Label->Rules.CookRule == EPrimaryAssetCookRule::AlwaysCook && Label->bIsRuntimeLabel
			&& !Label->bLabelAssetsInMyDirectory;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPrepareRunsTest,
	"VandelEditor.ChunkPrep.Prepare.FirstRunCreatesSecondRunChangesNothing", PrepareTestFlags)

bool FVandelPrepareRunsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		const TCHAR* ContentPath;
		UScriptStruct* RowStruct;
		int32 ChunkNumber;
	};
	// The leading digit selects the content folder and the row struct. An id that is no number,
	// such as "abc", goes to MetaHumans with the character row struct, and its label gets chunk
	// number 0.
	const FCase Cases[] = {
		{TEXT("4002"), TEXT("MetaHumans/4002"), FCharacterConfig::StaticStruct(), 4002},
		{TEXT("6001"), TEXT("pet/6001"), FPetConfigRow::StaticStruct(), 6001},
		{TEXT("2001"), TEXT("public_scene/2001"), FSceneConfigRow::StaticStruct(), 2001},
		{TEXT("5003"), TEXT("custom_scene/5003"), FSceneConfigRow::StaticStruct(), 5003},
		{TEXT("3002"), TEXT("public_asset/3002"), FPublicIrisRow::StaticStruct(), 3002},
		{TEXT("7001"), TEXT("custom7/7001"), FPetConfigRow::StaticStruct(), 7001},
		{TEXT("abc"), TEXT("MetaHumans/abc"), FCharacterConfig::StaticStruct(), 0},
	};
	for (const FCase& Case : Cases)
	{
		// A new project for each case keeps the assets of one chunk from being found by the next.
		const FVandelChunkTestProject Project;
		const FString Id = Case.ChunkId;
		const bool bPet = Id == TEXT("6001");
		const FString Blueprint = FString::Printf(TEXT("/Game/%s/BP_%s"), Case.ContentPath, Case.ChunkId);
		const FString BlueprintLine =
			bPet ? FString::Printf(TEXT("伴宠子蓝图已创建: %s (父类 pet_actor_C)\n"), *Blueprint) : FString();

		// The leftover text must not show up in the result: PrepareChunk replaces the log and does
		// not append to it.
		FString Log = TEXT("earlier text");
		TestTrue(Id + TEXT(" first run"), FVandelChunkTools::PrepareChunk(Id, Log));
		TestEqual(Id + TEXT(" first log"), Log, BlueprintLine + TableCreated + LabelCreated);

		// The sub-folders are expected for 4002 alone. "abc" also lies under MetaHumans but must
		// not get them.
		const bool bCharacter = Id == TEXT("4002");
		for (const TCHAR* SubFolder : {TEXT("Grooms"), TEXT("Textures"), TEXT("Materials"), TEXT("Mesh")})
		{
			TestEqual(Id + TEXT(" sub-folder ") + SubFolder,
				ContentDirExists(FPaths::Combine(Case.ContentPath, SubFolder)), bCharacter);
		}
		const UDataTable* Table =
			LoadFromDisk<UDataTable>(FString::Printf(TEXT("/Game/%s/DataTable"), Case.ContentPath));
		TestTrue(Id + TEXT(" table row struct"), Table && Table->GetRowStruct() == Case.RowStruct);
		TestTrue(Id + TEXT(" label"),
			HasChunkLabelRules(LoadFromDisk<UPrimaryAssetLabel>(
								   FString::Printf(TEXT("/Game/%s/%s"), Case.ContentPath, Case.ChunkId)),
				Case.ChunkNumber));
		// Loading gives null for the chunks that are not pets, which proves that no blueprint was
		// made for them.
		const UBlueprint* Pet = LoadFromDisk<UBlueprint>(Blueprint);
		TestEqual(Id + TEXT(" pet blueprint"), Pet != nullptr, bPet);
		if (Pet)
		{
			// The parent has to be the class generated by the plugin's template, not merely some
			// class of the same name, hence the comparison of full paths.
			const UClass* Parent = Pet->GeneratedClass ? Pet->GeneratedClass->GetSuperClass() : nullptr;
			TestEqual(TEXT("the pet derives from the template's class"), Parent ? Parent->GetPathName() : FString(),
				FString(TEXT("/vandel/BluePrints/pet/pet_actor.pet_actor_C")));
		}

		// The second run has to recognize the assets from their files, as it would in a new editor
		// session.
		FVandelChunkTestAssets::UnloadGamePackages();
		// Created after the first run, so the saves of that run are not counted.
		const FSaveCounter Saves;
		TestTrue(Id + TEXT(" second run"), FVandelChunkTools::PrepareChunk(Id, Log));
		TestEqual(Id + TEXT(" second log"), Log,
			FString(bPet ? TEXT("伴宠子蓝图已存在, 跳过\n") : TEXT("")) + TableRight + LabelRight);
		TestEqual(Id + TEXT(" second run saves nothing"), Saves.Saved.Num(), 0);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPrepareRefusalTest,
	"VandelEditor.ChunkPrep.Prepare.IdsThatNameNoChunkCreateNothing", PrepareTestFlags)

bool FVandelPrepareRefusalTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	// A space at the end makes an id invalid; it is not trimmed to 6001. These messages carry no
	// line break at the end, unlike the log lines of a run that starts.
	const TPair<const TCHAR*, const TCHAR*> Cases[] = {
		{TEXT(""), TEXT("ChunkId 不能为空")},
		{TEXT("4/../../x"), TEXT("Chunk ID 无效: 4/../../x")},
		{TEXT("6001 "), TEXT("Chunk ID 无效: 6001 ")},
	};
	for (const TPair<const TCHAR*, const TCHAR*>& Case : Cases)
	{
		FString Log;
		TestFalse(FString::Printf(TEXT("\"%s\" refused"), Case.Key), FVandelChunkTools::PrepareChunk(Case.Key, Log));
		TestEqual(FString::Printf(TEXT("\"%s\" log"), Case.Key), Log, FString(Case.Value));
	}
	// The three ids share one project, so this single check covers folders and files left by any
	// of them.
	TestFalse(TEXT("nothing created"), Project.HasContent());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPrepareMissingTemplateTest,
	"VandelEditor.ChunkPrep.Prepare.MissingPetTemplateLeavesTheRestPrepared", PrepareTestFlags)

bool FVandelPrepareMissingTemplateTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	{
		// Lives until the end of this block, so the second PrepareChunk below finds the template
		// again.
		const FVandelScopedMissingPluginContent NoPluginContent;
		FString Log;
		// A template that cannot be loaded is noted in the log but does not fail the run. A
		// blueprint that cannot be saved does, as FVandelPrepareFailureTest shows.
		TestTrue(TEXT("prepared"), FVandelChunkTools::PrepareChunk(TEXT("6001"), Log));
		TestEqual(TEXT("log"), Log,
			FString(TEXT("伴宠模板蓝图加载失败(/vandel/BluePrints/pet/pet_actor), 未创建子蓝图\n")) + TableCreated
				+ LabelCreated);
		TestFalse(TEXT("no blueprint"), ContentFileExists(TEXT("pet/6001/BP_6001.uasset")));
		TestTrue(TEXT("the chunk folder"), ContentDirExists(TEXT("pet/6001")));
	}

	// With the template back, the next run adds the blueprint alone.
	FString Log;
	TestTrue(TEXT("prepared again"), FVandelChunkTools::PrepareChunk(TEXT("6001"), Log));
	// The table and label of the first run are found to be right, which shows that the missing
	// blueprint did not leave them half made.
	TestEqual(TEXT("log again"), Log,
		FString(TEXT("伴宠子蓝图已创建: /Game/pet/6001/BP_6001 (父类 pet_actor_C)\n")) + TableRight + LabelRight);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPrepareWrongRowStructTest,
	"VandelEditor.ChunkPrep.Prepare.TableOfAnotherRowStructIsReportedNotReplaced", PrepareTestFlags)

bool FVandelPrepareWrongRowStructTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	UDataTable* Old = FVandelChunkTestAssets::Make<UDataTable>(TEXT("/Game/public_scene/2001/DataTable"));
	// AddRow uses RowStruct to allocate and copy the row, so the struct has to be set first.
	Old->RowStruct = FCharacterConfig::StaticStruct();
	Old->AddRow(TEXT("Kept"), FCharacterConfig());
	FVandelChunkTestAssets::Save(Old);
	// Old must not be used after this; the check at the end loads the table again.
	FVandelChunkTestAssets::UnloadGamePackages();

	FString Log;
	TestTrue(TEXT("prepared"), FVandelChunkTools::PrepareChunk(TEXT("2001"), Log));
	// The run succeeds although the table is left wrong, and the label is still created. The
	// struct is named without its F prefix, as Unreal reports struct names.
	TestEqual(TEXT("log names the expected struct"), Log,
		FString(TEXT("DataTable 行结构体不是 SceneConfigRow, 跳过修改(请用新结构重建 DataTable)\n")) + LabelCreated);
	// Replacing the table or switching its struct would lose the user's rows, so both the struct
	// and the row named Kept are checked.
	const UDataTable* Table = LoadFromDisk<UDataTable>(TEXT("/Game/public_scene/2001/DataTable"));
	TestTrue(TEXT("row struct kept"), Table && Table->GetRowStruct() == FCharacterConfig::StaticStruct());
	TestTrue(TEXT("rows kept"), Table && Table->GetRowNames() == TArray<FName>{TEXT("Kept")});
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPrepareLabelRepairTest,
	"VandelEditor.ChunkPrep.Prepare.LabelSettingsAreRepairedAndSaved", PrepareTestFlags)

bool FVandelPrepareLabelRepairTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(UPrimaryAssetLabel&)> Spoil;
	};
	// Each case breaks one of the four settings that HasChunkLabelRules tests, so a repair that
	// overlooks one of them fails in its own case.
	const FCase Cases[] = {
		{TEXT("left out of the cook"),
			[](UPrimaryAssetLabel& Label) { Label.Rules.CookRule = EPrimaryAssetCookRule::NeverCook; }},
		{TEXT("another chunk's number"), [](UPrimaryAssetLabel& Label) { Label.Rules.ChunkId = 3005; }},
		{TEXT("not a runtime label"), [](UPrimaryAssetLabel& Label) { Label.bIsRuntimeLabel = false; }},
		{TEXT("labels its whole folder"), [](UPrimaryAssetLabel& Label) { Label.bLabelAssetsInMyDirectory = true; }},
	};
	for (const FCase& Case : Cases)
	{
		const FVandelChunkTestProject Project;
		FString Log;
		// Makes a correct label to start from; if this fails, the null check below reports it.
		FVandelChunkTools::PrepareChunk(TEXT("3004"), Log);
		UPrimaryAssetLabel* Label = LoadFromDisk<UPrimaryAssetLabel>(TEXT("/Game/public_asset/3004/3004"));
		if (!TestNotNull(Case.Name, Label))
		{
			continue;
		}
		Case.Spoil(*Label);
		// Values that a repair has no reason to touch. Building the label anew instead of
		// correcting it would lose them.
		Label->Rules.Priority = 7;
		Label->ExplicitAssets = {TSoftObjectPtr<UObject>(FSoftObjectPath(TEXT("/Game/public_asset/3004/Prop.Prop")))};
		// The spoiled settings have to reach the file, because the unload that follows drops the
		// object in memory.
		FVandelChunkTestAssets::Save(Label);
		FVandelChunkTestAssets::UnloadGamePackages();

		// Starts after the save above, which would otherwise be counted as well.
		const FSaveCounter Saves;
		TestTrue(Case.Name, FVandelChunkTools::PrepareChunk(TEXT("3004"), Log));
		TestEqual(FString(Case.Name) + TEXT(": log"), Log, FString(TableRight) + LabelRepaired);
		// The table is already right, so a save of it here would be an unneeded change to a file.
		TestEqual(FString(Case.Name) + TEXT(": the label alone saved"), Saves.Saved,
			TArray<FString>{TEXT("/Game/public_asset/3004/3004")});
		const UPrimaryAssetLabel* Repaired = LoadFromDisk<UPrimaryAssetLabel>(TEXT("/Game/public_asset/3004/3004"));
		TestTrue(FString(Case.Name) + TEXT(": repaired on disk"), HasChunkLabelRules(Repaired, 3004));
		TestTrue(FString(Case.Name) + TEXT(": the rest untouched"),
			Repaired && Repaired->Rules.Priority == 7 && Repaired->ExplicitAssets.Num() == 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPrepareFailureTest,
	"VandelEditor.ChunkPrep.Prepare.FailedCreateOrSaveFailsTheRunAndSaysWhich", PrepareTestFlags)

bool FVandelPrepareFailureTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* FailingSave;
		const TCHAR* Log;
	};
	// One package fails per case while the other two are still made. When BP_6001 cannot be saved,
	// for example, the log has its failure line first and then the normal table and label lines,
	// yet the run returns false.
	const FCase Cases[] = {
		{TEXT("/Game/pet/6001/BP_6001"),
			TEXT(
				"伴宠子蓝图创建/保存失败: /Game/pet/6001/BP_6001\nDataTable 已创建\n标签已创建 (精确模式: 打包时写入 DataTable 引用清单)\n")},
		{TEXT("/Game/pet/6001/DataTable"),
			TEXT(
				"伴宠子蓝图已创建: /Game/pet/6001/BP_6001 (父类 pet_actor_C)\nDataTable 保存失败: /Game/pet/6001/DataTable\n标签已创建 (精确模式: 打包时写入 DataTable 引用清单)\n")},
		{TEXT("/Game/pet/6001/6001"),
			TEXT(
				"伴宠子蓝图已创建: /Game/pet/6001/BP_6001 (父类 pet_actor_C)\nDataTable 已创建\n标签保存失败: /Game/pet/6001/6001\n")},
	};
	// A logged error would fail the test unless it is announced beforehand. Four are expected: one
	// for each of the three cases and one for the unsaved repair. The block with the taken names
	// must add none.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains,
		UE_ARRAY_COUNT(Cases) + 1);
	for (const FCase& Case : Cases)
	{
		const FVandelChunkTestProject Project;
		const FString Failing = Case.FailingSave;
		// The lambda keeps its own copy of the name. Being declared after Project, the failure
		// ends before the project is torn down.
		const FScopedPackageSaveFailure SaveFailure(
			[Failing](const FString& PackageName) { return PackageName == Failing; });
		FString Log;
		TestFalse(Failing + TEXT(" fails the run"), FVandelChunkTools::PrepareChunk(TEXT("6001"), Log));
		TestEqual(Failing + TEXT(" log"), Log, FString(Case.Log));
	}
	{
		const FVandelChunkTestProject Project;
		FString Log;
		// Has to run before the save failure is set up below, or the label would not be created at
		// all.
		FVandelChunkTools::PrepareChunk(TEXT("2001"), Log);
		UPrimaryAssetLabel* Label = LoadObject<UPrimaryAssetLabel>(nullptr, TEXT("/Game/public_scene/2001/2001"));
		if (!TestNotNull(TEXT("label made"), Label))
		{
			return false;
		}
		// Changed in memory and not saved. The packages are not unloaded here, so the next run
		// meets this object and tries to repair it.
		Label->Rules.CookRule = EPrimaryAssetCookRule::NeverCook;
		const FScopedPackageSaveFailure SaveFailure(
			[](const FString& PackageName) { return PackageName == TEXT("/Game/public_scene/2001/2001"); });
		TestFalse(TEXT("an unsaved repair fails the run"), FVandelChunkTools::PrepareChunk(TEXT("2001"), Log));
		TestEqual(TEXT("unsaved repair log"), Log,
			FString(TableRight) + TEXT("标签配置保存失败: /Game/public_scene/2001/2001\n"));
	}

	// Assets of another kind under the table's and the label's names cannot be replaced by new ones.
	const FVandelChunkTestProject Project;
	// Textures occupy both names, so creation itself fails and no save is attempted for them.
	FVandelChunkTestAssets::Make<UTexture2D>(TEXT("/Game/public_scene/2001/DataTable"));
	FVandelChunkTestAssets::Make<UTexture2D>(TEXT("/Game/public_scene/2001/2001"));
	FString Log;
	TestFalse(TEXT("names taken fail the run"), FVandelChunkTools::PrepareChunk(TEXT("2001"), Log));
	// The failed table does not end the run early: the label is tried too and gets its own line.
	TestEqual(TEXT("names taken log"), Log,
		FString(TEXT(
			"DataTable 创建失败: /Game/public_scene/2001/DataTable\n标签创建失败: /Game/public_scene/2001/2001\n")));
	return true;
}

#endif
