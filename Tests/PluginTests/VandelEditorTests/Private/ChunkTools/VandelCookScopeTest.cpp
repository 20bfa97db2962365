/*
 * Checks how SetCookScope switches the cook rules of chunk labels, either to keep one chunk in the
 * cook or to restore them all. The tests save labels with known rules, unload them, run the scope
 * and read the rules back from the package files through RuleOnDisk. Counts of saved packages show
 * that labels which already have the right rule are not written again. The last test makes saves
 * fail and checks what is reported and what the files still hold.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "Engine/DataTable.h"
#include "Engine/PrimaryAssetLabel.h"
#include "Misc/AutomationTest.h"
#include "UObject/SavePackage.h"
#include "Testing/PackageSaveTesting.h"
#include "Testing/SavePackagesRecorder.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags CookScopeTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	constexpr EPrimaryAssetCookRule Always = EPrimaryAssetCookRule::AlwaysCook;
	constexpr EPrimaryAssetCookRule Never = EPrimaryAssetCookRule::NeverCook;

	// One label package with its rule before and after scoping. Where Initial and Scoped are
	// equal, the label must not be saved.
	struct FLabelCase
	{
		const TCHAR* Package;
		EPrimaryAssetCookRule Initial;
		// The rule after scoping the cook to chunk 6001.
		EPrimaryAssetCookRule Scoped;
	};

	// One chunk label per category folder, and labels that are not chunk labels or lie outside those folders.
	const FLabelCase ProjectLabels[] = {
		{TEXT("/Game/public_scene/2001/2001"), Always, Never},
		{TEXT("/Game/public_asset/3001/3001"), Always, Never},
		{TEXT("/Game/MetaHumans/4001/4001"), Always, Never},
		{TEXT("/Game/custom_scene/5001/5001"), Always, Never},
		{TEXT("/Game/pet/6001/6001"), Never, Always},
		{TEXT("/Game/custom7/7001/7001"), Always, Never},
		{TEXT("/Game/custom8/8001/8001"), Always, Never},
		{TEXT("/Game/custom9/9001/9001"), Always, Never},
		// Named like its own folder deeper inside a chunk: a chunk label too.
		{TEXT("/Game/pet/6001/Extra/Extra"), Always, Never},
		// Not named like its folder.
		{TEXT("/Game/pet/6001/Label"), Always, Always},
		// Outside the category folders.
		{TEXT("/Game/Other/7002/7002"), Always, Always},
	};

	void SaveLabel(const FString& PackageName, EPrimaryAssetCookRule Rule)
	{
		UPrimaryAssetLabel* Label = FVandelChunkTestAssets::Make<UPrimaryAssetLabel>(PackageName);
		Label->Rules.CookRule = Rule;
		FVandelChunkTestAssets::Save(Label);
	}

	void SaveProjectLabels()
	{
		for (const FLabelCase& Case : ProjectLabels)
		{
			SaveLabel(Case.Package, Case.Initial);
		}
		// Named like its folder but not a label.
		FVandelChunkTestAssets::Save(FVandelChunkTestAssets::Make<UDataTable>(TEXT("/Game/pet/6003/6003")));
		// Makes the scope find the labels through their files and not through objects this
		// function left in memory.
		FVandelChunkTestAssets::UnloadGamePackages();
	}

	/** The rule the label's package file holds; Unknown when it cannot be loaded. */
	EPrimaryAssetCookRule RuleOnDisk(const FString& PackageName)
	{
		// Drops unsaved changes first, so a rule that was changed but never written is not
		// reported.
		FVandelChunkTestAssets::UnloadGamePackages();
		const UPrimaryAssetLabel* Label = LoadObject<UPrimaryAssetLabel>(nullptr, *PackageName);
		return Label ? Label->Rules.CookRule : EPrimaryAssetCookRule::Unknown;
	}

	/** Runs the scope and counts the packages it saved. */
	int32 ScopeAndCountSaves(const FString& ChunkId, bool bRestoreAll, FString& OutLog, bool& bOutOk)
	{
		int32 NumSaved = 0;
		// The handler refers to a local variable, so it has to be removed before the function
		// returns.
		const FDelegateHandle Handle = UPackage::PackageSavedWithContextEvent.AddLambda(
			[&NumSaved](const FString&, UPackage*, FObjectPostSaveContext) { ++NumSaved; });
		bOutOk = FVandelChunkTools::SetCookScope(ChunkId, bRestoreAll, OutLog);
		UPackage::PackageSavedWithContextEvent.Remove(Handle);
		return NumSaved;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCookScopeBothWaysTest,
	"VandelEditor.ChunkTools.CookScope.SwitchedBothWaysAcrossTheCategoryFolders", CookScopeTestFlags)

bool FVandelCookScopeBothWaysTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	SaveProjectLabels();

	FString Log;
	bool bOk = false;
	// Nine labels change: the eight chunk labels that go from Always to Never, Extra among them,
	// and 6001, which goes from Never to Always. Label and 7002 keep their rule, and the data
	// table 6003 is no label.
	TestEqual(TEXT("scoped labels saved"), ScopeAndCountSaves(TEXT("6001"), false, Log, bOk), 9);
	TestTrue(TEXT("scope reported saved"), bOk);
	TestEqual(TEXT("scope log"), Log, FString(TEXT("已限定 cook 范围: 仅 6001 (改了 9 个标签)")));
	for (const FLabelCase& Case : ProjectLabels)
	{
		TestTrue(FString(Case.Package) + TEXT(" scoped"), RuleOnDisk(Case.Package) == Case.Scoped);
	}

	// Restoring ignores the id passed in. It changes the eight labels now set to Never, while 6001
	// already has Always and is not saved again.
	TestEqual(TEXT("restored labels saved"), ScopeAndCountSaves(TEXT("6001"), true, Log, bOk), 8);
	TestEqual(TEXT("restore log"), Log, FString(TEXT("已恢复 8 个 chunk 标签为 AlwaysCook")));
	for (const FLabelCase& Case : ProjectLabels)
	{
		TestTrue(FString(Case.Package) + TEXT(" restored"), RuleOnDisk(Case.Package) == Always);
	}

	// With nothing left to change, no file is touched, so a repeated restore needs no checkout.
	TestEqual(TEXT("a second restore saves nothing"), ScopeAndCountSaves(TEXT("6001"), true, Log, bOk), 0);
	TestEqual(TEXT("second restore log"), Log, FString(TEXT("已恢复 0 个 chunk 标签为 AlwaysCook")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCookScopeWholeIdTest,
	"VandelEditor.ChunkTools.CookScope.OnlyTheWholeIdWithoutCaseKeepsItsLabel", CookScopeTestFlags)

bool FVandelCookScopeWholeIdTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	SaveLabel(TEXT("/Game/pet/6001/6001"), Always);
	// Folder and label differ in letter case, and the label must still count as a chunk label.
	SaveLabel(TEXT("/Game/custom7/7a01/7A01"), Never);
	FVandelChunkTestAssets::UnloadGamePackages();

	FString Log;
	bool bOk = false;
	// No label is called 600, so no chunk is kept: 6001 goes to Never, and 7A01 has that rule
	// already.
	ScopeAndCountSaves(TEXT("600"), false, Log, bOk);
	TestTrue(TEXT("a prefix of 6001 does not keep it"), RuleOnDisk(TEXT("/Game/pet/6001/6001")) == Never);
	ScopeAndCountSaves(TEXT("7a01"), false, Log, bOk);
	TestTrue(TEXT("7a01 keeps 7A01"), RuleOnDisk(TEXT("/Game/custom7/7a01/7A01")) == Always);
	// One change, for 7A01. The label 6001 was set to Never by the call before and is not counted
	// again.
	TestEqual(TEXT("log"), Log, FString(TEXT("已限定 cook 范围: 仅 7a01 (改了 1 个标签)")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCookScopeSaveFailureTest,
	"VandelEditor.ChunkTools.CookScope.AFailedSaveIsReported", CookScopeTestFlags)

bool FVandelCookScopeSaveFailureTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	SaveLabel(TEXT("/Game/pet/6001/6001"), Always);
	SaveLabel(TEXT("/Game/pet/6002/6002"), Always);
	SaveLabel(TEXT("/Game/pet/6003/6003"), Always);
	FVandelChunkTestAssets::UnloadGamePackages();
	// Set after the three labels are saved, since it would make the saves of 6002 and 6003 fail
	// too.
	UE::CoreUObject::SetPackageSaveFailureHook(
		[](const FString& PackageName) { return PackageName != TEXT("/Game/pet/6001/6001"); });
	// One error for each of 6002 and 6003. The label 6001 already has Always and is not saved.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains, 2);

	// Forgets the calls recorded so far, so the count below covers SetCookScope alone.
	FSavePackagesRecorder::Reset();
	FString Log;
	TestFalse(TEXT("scope reports the failure"), FVandelChunkTools::SetCookScope(TEXT("6001"), false, Log));
	// The count of changed labels includes those whose save failed; the second line tells how many
	// did and names the first.
	TestEqual(TEXT("log"), Log,
		FString(TEXT("已限定 cook 范围: 仅 6001 (改了 2 个标签)\n2 个标签保存失败, 第一个: /Game/pet/6002/6002")));
	const TArray<TArray<FString>> Saves = FSavePackagesRecorder::GetCalls();
	TestEqual(TEXT("the changed labels are saved in one call (one checkout prompt)"), Saves.Num(), 1);
	// A failed check does not stop the test, so the index has to be guarded against an empty list.
	TestEqual(TEXT("both of them"), Saves.IsEmpty() ? 0 : Saves[0].Num(), 2);
	UE::CoreUObject::SetPackageSaveFailureHook(nullptr);
	// The labels were set to Never in memory, and the unload in RuleOnDisk discards that.
	TestTrue(TEXT("the file still holds the old rule"), RuleOnDisk(TEXT("/Game/pet/6002/6002")) == Always);
	return true;
}

#endif
