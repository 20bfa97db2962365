/*
 * Checks what a click on the preview button does: it writes the selected chunk's id and DataTable
 * into the defaults of the preview game mode's pawn class, then asks for a play session with that
 * game mode. The classes are built in memory at the plug-in's own path, so no asset is loaded from
 * disk. FPreviewWindow selects the chunk and clears the recorded sessions and the preview package
 * afterwards. One test varies the pawn's variables, the other what is found at the game mode's
 * path.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/Blueprint.h"
#include "Engine/DataTable.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Testing/PlaySessionRequests.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "UObject/ScriptTypes.h"
#include "VandelChunkTools.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestEnvironment.h"
#include "VandelTestWorld.h"

namespace
{
	constexpr EAutomationTestFlags PreviewTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const TCHAR* const PreviewModePackage = TEXT("/vandel/BluePrints/PreviewMode");
	const TCHAR* const PreviewButton = TEXT("▶ 预览角色");
	const TCHAR* const ChunkIdLogLine = TEXT("[Vandel] 预览: chunkid = 4001 已写入 PreviewPawn");
	const TCHAR* const NoChunkIdLogLine = TEXT("[Vandel] 预览: PreviewPawn 上没有名为 chunkid 的字符串变量, 跳过");

	/** What the preview pawn class of one case declares; its variables sit on a parent class, named in other case. */
	struct FPawnShape
	{
		bool bChunkId = true;
		/** The class of the "CharacterDataTable" variable; null for none. */
		UClass* TableClass = UDataTable::StaticClass();
	};

	// Builds two classes, so the variables are inherited: the writer has to search parent classes
	// too. Their names differ in case from those looked up, which works because FName comparison
	// ignores case.
	UClass* MakePawnClass(const FString& Name, const FPawnShape& Shape)
	{
		using namespace UE::CoreUObject;
		UClass* Parent = CreateScriptClass(GetTransientPackage(), FName(Name + TEXT("Base_C")), APawn::StaticClass());
		if (Shape.TableClass)
		{
			AddScriptProperty(Parent,
				new FObjectProperty(Parent, TEXT("characterDataTable"), RF_Public, 0, CPF_Edit | CPF_BlueprintVisible,
					Shape.TableClass));
		}
		if (Shape.bChunkId)
		{
			AddScriptProperty(Parent, new FStrProperty(Parent, TEXT("ChunkId"), RF_Public));
		}
		// The parent is finished, with its variables in place, before the child is derived from
		// it.
		FinishScriptClass(Parent);
		UClass* Pawn = CreateScriptClass(GetTransientPackage(), FName(Name + TEXT("_C")), Parent);
		FinishScriptClass(Pawn);
		return Pawn;
	}

	/** The plug-in's preview Blueprint, a game mode whose default pawn is PawnClass. */
	UClass* MakePreviewBlueprint(UClass* PawnClass)
	{
		UBlueprint* Blueprint = FVandelChunkTestAssets::Make<UBlueprint>(PreviewModePackage);
		UClass* GameMode = UE::CoreUObject::CreateScriptClass(Blueprint->GetOutermost(), TEXT("PreviewMode_C"),
			AGameModeBase::StaticClass());
		UE::CoreUObject::FinishScriptClass(GameMode);
		// Set on the class's default object, as no instance of the game mode exists when the
		// button is clicked.
		GameMode->GetDefaultObject<AGameModeBase>()->DefaultPawnClass = PawnClass;
		Blueprint->GeneratedClass = GameMode;
		return GameMode;
	}

	FString ReadChunkIdDefault(UClass* PawnClass)
	{
		const FStrProperty* Property = FindFProperty<FStrProperty>(PawnClass, TEXT("chunkid"));
		return Property ? Property->GetPropertyValue_InContainer(PawnClass->GetDefaultObject()) : TEXT("<none>");
	}

	// Gives null both for a missing variable and for one left unset, so it cannot tell the two
	// apart.
	UObject* ReadTableDefault(UClass* PawnClass)
	{
		const FObjectProperty* Property = FindFProperty<FObjectProperty>(PawnClass, TEXT("CharacterDataTable"));
		return Property ? Property->GetObjectPropertyValue_InContainer(PawnClass->GetDefaultObject()) : nullptr;
	}

	/** A main window with chunk 4001 selected and its folder made, so that the preview button can be clicked. */
	struct FPreviewWindow
	{
		FPreviewWindow() : Remembered(TEXT("4001"))
		{
			IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(TEXT("4001")), true);
			Window.GetContent()->SwitchToPanel();
			// Sessions are recorded globally; resetting here and in the destructor keeps one
			// case's request out of the next one's count.
			FPlaySessionRequests::Reset();
		}
		~FPreviewWindow()
		{
			FPlaySessionRequests::Reset();
			// Frees the path for the next case, which puts a different class there or expects
			// none. It runs while Window still exists, since members are destroyed after this
			// body.
			FVandelChunkTestAssets::UnloadPackagesUnder(PreviewModePackage);
		}

		// Has to stay above Window: members are built in order of declaration, and the window
		// should find the remembered chunk when it opens.
		FVandelRememberedChunk Remembered;
		FVandelMainWindowUnderTest Window;
		FVandelScopedGamePackages GamePackages;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPreviewWritesDefaultsTest, "VandelEditor.Preview.WritesChunkIntoPawnDefaults",
	PreviewTestFlags)

bool FVandelPreviewWritesDefaultsTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	struct FCase
	{
		const TCHAR* Name;
		FPawnShape Shape;
		bool bDataTable;
		bool bTableWritten;
		bool bChunkIdWritten;
	};
	// An empty shape keeps the defaults, both variables with a matching table class. A part that
	// cannot be written does not stop the other, nor the play session.
	const FCase Cases[] = {
		{TEXT("both variables and the DataTable"), {}, true, true, true},
		{TEXT("no chunkid variable"), {false, UDataTable::StaticClass()}, true, true, false},
		{TEXT("no DataTable of the chunk"), {}, false, false, true},
		// A DataTable is never put into a variable that holds another class.
		{TEXT("CharacterDataTable of another class"), {true, AActor::StaticClass()}, true, false, true},
	};
	int32 CaseIndex = 0;
	for (const FCase& Case : Cases)
	{
		FPreviewWindow Preview;
		// The index keeps the class names apart, as they all live in the transient package.
		UClass* PawnClass = MakePawnClass(FString::Printf(TEXT("VandelPreviewPawn%d"), CaseIndex++), Case.Shape);
		UClass* GameMode = MakePreviewBlueprint(PawnClass);
		// Created at the chunk's content path under the name "DataTable", where the preview is
		// expected to look for it.
		UDataTable* Table = Case.bDataTable
			? FVandelChunkTestAssets::Make<UDataTable>(
				  FVandelChunkTools::ChunkContentPath(TEXT("4001")) + TEXT("/DataTable"))
			: nullptr;

		// Starts before the click, because the lines are logged while the click is handled.
		FVandelLogCapture Log;
		TestTrue(Case.Name, Preview.Window.Click(PreviewButton));

		const TArray<FRequestPlaySessionParams> Requests = FPlaySessionRequests::Get();
		if (TestEqual(FString(Case.Name) + TEXT(": one play session"), Requests.Num(), 1))
		{
			TestTrue(FString(Case.Name) + TEXT(": preview game mode"), Requests[0].GameModeOverride.Get() == GameMode);
			TestTrue(FString(Case.Name) + TEXT(": in the editor"),
				Requests[0].WorldType == EPlaySessionWorldType::PlayInEditor);
		}
		// When nothing should be written null is expected, which also covers the case without a
		// DataTable.
		TestTrue(FString(Case.Name) + TEXT(": DataTable"),
			ReadTableDefault(PawnClass) == (Case.bTableWritten ? Table : nullptr));
		TestEqual(FString(Case.Name) + TEXT(": chunkid"), ReadChunkIdDefault(PawnClass),
			FString(Case.bChunkIdWritten  ? TEXT("4001")
					: Case.Shape.bChunkId ? TEXT("")
										  : TEXT("<none>")));
		TestEqual(FString(Case.Name) + TEXT(": written line"), Log.Contains(ChunkIdLogLine), Case.bChunkIdWritten);
		TestEqual(FString(Case.Name) + TEXT(": missing line"), Log.Contains(NoChunkIdLogLine), !Case.Shape.bChunkId);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPreviewWithoutGameModeTest, "VandelEditor.Preview.WithoutPreviewGameMode",
	PreviewTestFlags)

bool FVandelPreviewWithoutGameModeTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	{
		// No preview Blueprint is made here, so the path leads to nothing: one message is due and
		// no session.
		FPreviewWindow Preview;
		FScopedMessageDialogScript Dialogs({EAppReturnType::Ok});
		TestTrue(TEXT("clicked"), Preview.Window.Click(PreviewButton));
		const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
		if (TestEqual(TEXT("one dialog"), Shown.Num(), 1))
		{
			TestEqual(TEXT("OK only"), Shown[0].Type, EAppMsgType::Ok);
			TestEqual(TEXT("text"), Shown[0].Message.ToString(),
				FString(TEXT("未找到预览游戏模式: /vandel/BluePrints/PreviewMode")));
		}
		TestEqual(TEXT("no session"), FPlaySessionRequests::Get().Num(), 0);
	}
	{
		// A class at the path that is no game mode still plays, touching no defaults.
		FPreviewWindow Preview;
		UPackage* Package = CreatePackage(PreviewModePackage);
		// Named "PreviewMode" without the "_C" of a Blueprint's class, so it is the object at the
		// path itself.
		UClass* NotAGameMode = UE::CoreUObject::CreateScriptClass(Package, TEXT("PreviewMode"), AActor::StaticClass());
		UE::CoreUObject::FinishScriptClass(NotAGameMode);
		FVandelLogCapture Log;
		TestTrue(TEXT("clicked"), Preview.Window.Click(PreviewButton));
		const TArray<FRequestPlaySessionParams> Requests = FPlaySessionRequests::Get();
		if (TestEqual(TEXT("one session"), Requests.Num(), 1))
		{
			TestTrue(TEXT("the class at the path"), Requests[0].GameModeOverride.Get() == NotAGameMode);
		}
		// The text is the common start of both log lines above, so neither the written nor the
		// skipped report may appear.
		TestFalse(TEXT("nothing written"), Log.Contains(TEXT("[Vandel] 预览")));
	}
	return true;
}

#endif
