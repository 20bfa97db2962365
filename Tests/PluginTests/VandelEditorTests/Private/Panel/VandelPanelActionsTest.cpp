/*
 * Presses the panel's action buttons by their visible labels and checks what each click leaves
 * behind: status text and colour, assets, placed actors, the selection and content browser syncs.
 * Every test sets up a test project first, then a remembered chunk id, and only then builds the
 * panel, because the panel takes its selection from that id. The stage light tests also work on
 * the editor's one global world and its level viewports, so a scoped helper removes what a case
 * added before the next one starts.
 */
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/Blueprint.h"
#include "Engine/World.h"
#include "Misc/AutomationTest.h"
#include "Selection.h"
#include "SLevelViewport.h"
#include "Testing/ContentBrowserRecorder.h"
#include "Testing/LevelEditorViewports.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "Panel/VandelPanelTestFixture.h"
#include "VandelChunkTools.h"
#include "VandelTestEnvironment.h"

namespace
{
	constexpr EAutomationTestFlags PanelTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** The first material button's label: the body group's first row. */
	FString FirstMaterialLabel()
	{
		// Read from the table, so the tests follow a changed label. The table must hold at least
		// one row for index 0 to be valid.
		return FVandelChunkTools::ParentMaterialTable()[0].Label;
	}

	/** The action panel's rows as the user meets them: label, material caption, a material button, pet, stage light, eye. */
	FString DescribeActions(const FVandelPanelUnderTest& Panel)
	{
		// This order is the column order of the expected strings in the rows test, so moving an
		// entry shifts every expectation. For 6001, "on hidden hidden on hidden hidden" reads as
		// label on, caption and material hidden, pet on, light and eye hidden.
		const FString Controls[] = {TEXT("创建标签"), TEXT("创建材质实例:"), FirstMaterialLabel(),
			TEXT("创建伴宠 Actor"), TEXT("添加舞台灯光"), TEXT("制作高光贴图")};
		TArray<FString> Cells;
		for (const FString& Control : Controls)
		{
			Cells.Add(Panel.Describe(Control));
		}
		return FString::Join(Cells, TEXT(" "));
	}

	/** Removes the actors a test placed into the editor's level and clears the selection. */
	class FScopedEditorLevel
	{
	public:
		// Construct it before the click that places an actor: whatever is in the level at this
		// moment counts as belonging there and is kept.
		FScopedEditorLevel()
			: World(GEditor->GetEditorWorldContext().World()), ActorCount(World->GetStandInActors().Num())
		{
		}

		~FScopedEditorLevel()
		{
			// The selection goes first, so that no actor is still selected when it is destroyed.
			GEditor->SelectNone(false, true);
			// Takes actors off the end until the old count is reached: with 3 at the start and 5
			// now, the last two go. This relies on new actors being appended and on DestroyActor
			// shrinking the list, otherwise the loop would not end.
			while (World->GetStandInActors().Num() > ActorCount)
			{
				World->DestroyActor(World->GetStandInActors().Last());
			}
			FLevelEditorViewports::CloseAll();
		}

		UWorld* const World;

	private:
		// Must stay declared after World: members are initialised in declaration order, and this
		// one's initialiser reads World.
		const int32 ActorCount;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelActionRowsTest, "VandelEditor.Panel.Actions.RowsFollowTheKindOfChunk",
	PanelTestFlags)

bool FVandelPanelActionRowsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Selected;
		const TCHAR* Expected;
		bool bSpecial;
	};
	// Without a chunk, the label and material buttons are visible but disabled. A special chunk
	// hides the material rows and offers one action of its own instead: the light for 2001 and
	// 5001, the pet for 6001, the eye for 3002. 3001 and 3004 are ordinary, so the prefix 30 alone
	// does not make a chunk special.
	const FCase Cases[] = {
		{TEXT(""), TEXT("off on off hidden hidden hidden"), false},
		{TEXT("2001"), TEXT("on hidden hidden hidden on hidden"), true},
		{TEXT("5001"), TEXT("on hidden hidden hidden on hidden"), true},
		{TEXT("6001"), TEXT("on hidden hidden on hidden hidden"), true},
		{TEXT("3002"), TEXT("on hidden hidden hidden hidden on"), true},
		{TEXT("3001"), TEXT("on on off hidden hidden hidden"), false},
		{TEXT("3004"), TEXT("on on off hidden hidden hidden"), false},
		{TEXT("4123"), TEXT("on on off hidden hidden hidden"), false},
		{TEXT("7001"), TEXT("on on off hidden hidden hidden"), false},
	};
	for (const FCase& Case : Cases)
	{
		// Each case gets its own project, remembered id and panel. They are destroyed in reverse
		// order, so the panel goes before the things it was built on.
		FVandelTestProject Project;
		FVandelPanelRememberedChunk Remembered(Case.Selected);
		const FVandelPanelUnderTest Panel;
		TestEqual(FString::Printf(TEXT("selection \"%s\""), Case.Selected), DescribeActions(Panel),
			FString(Case.Expected));
		TestEqual(FString::Printf(TEXT("\"%s\" is special"), Case.Selected), Panel.GetPanel()->IsSpecialChunk(),
			Case.bSpecial);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelPrepareTest,
	"VandelEditor.Panel.Actions.PreparingAChunkEnablesItsMaterialButtons", PanelTestFlags)

bool FVandelPanelPrepareTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelScopedGamePackages GamePackages;
	{
		// The block ends this panel and its remembered id before the pet chunk takes their place.
		FVandelPanelRememberedChunk Remembered(TEXT("4123"));
		const FVandelPanelUnderTest Panel;
		TestEqual(TEXT("material button before"), Panel.Describe(FirstMaterialLabel()), FString(TEXT("off")));
		TestTrue(TEXT("label button clicked"), Panel.Click(TEXT("创建标签")));
		TestEqual(TEXT("preparation succeeded"), Panel.ReadStatusColor(), VandelPanelTestColors::Success);
		TestTrue(TEXT("its log is shown"), Panel.ReadStatus().Contains(TEXT("DataTable 已创建")));
		// The same panel object is asked again, so the button's enabled state has to be worked out
		// live and not fixed when the panel was built.
		TestEqual(TEXT("material button after, without a rebuild"), Panel.Describe(FirstMaterialLabel()),
			FString(TEXT("on")));

		// Each button makes the instance of its own row.
		for (const FVandelParentMaterial& Row : FVandelChunkTools::ParentMaterialTable())
		{
			TestTrue(Row.Label + TEXT(": clicked"), Panel.Click(Row.Label));
			TestEqual(Row.Label + TEXT(": created"), Panel.ReadStatusColor(), VandelPanelTestColors::Success);
			// FindObject only sees objects already in memory and loads nothing, so the instance
			// has to come from the clicks above. The path is package, dot, object, and both parts
			// carry the row's name.
			TestNotNull(Row.Label + TEXT(": its instance exists"),
				FindObject<UObject>(nullptr,
					*FString::Printf(TEXT("/Game/MetaHumans/4123/Materials/%s.%s"), *Row.Name, *Row.Name)));
		}
	}
	{
		FVandelPanelRememberedChunk Remembered(TEXT("6001"));
		const FVandelPanelUnderTest Panel;
		TestTrue(TEXT("pet button clicked"), Panel.Click(TEXT("创建伴宠 Actor")));
		TestEqual(TEXT("pet prepared"), Panel.ReadStatusColor(), VandelPanelTestColors::Success);
		TestNotNull(TEXT("the pet blueprint exists"), LoadObject<UBlueprint>(nullptr, TEXT("/Game/pet/6001/BP_6001")));
	}
	// Joined into a path, this id would climb out of the chunk folder. The label button stays
	// enabled for it, so the refusal has to come from the click itself.
	FVandelPanelRememberedChunk Remembered(TEXT("../x"));
	const FVandelPanelUnderTest Panel;
	TestTrue(TEXT("label button clicked for a bad id"), Panel.Click(TEXT("创建标签")));
	TestEqual(TEXT("a bad id is refused"), Panel.ReadStatus(), FString(TEXT("Chunk ID 无效: ../x")));
	TestEqual(TEXT("in the failure colour"), Panel.ReadStatusColor(), VandelPanelTestColors::Error);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelStageLightTest,
	"VandelEditor.Panel.Actions.StageLightStandsAtTheViewportCamera", PanelTestFlags)

bool FVandelPanelStageLightTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		// Unset means that the case opens no viewport at all.
		TOptional<ELevelViewportType> Viewport;
		FVector Camera;
		const TCHAR* ExpectedText;
	};
	// The status shows the camera position rounded to whole numbers: 100.4 becomes 100 and -3.6
	// becomes -4, where cutting off the fraction would give -3. Without a viewport the light is
	// reported at the origin.
	const FCase Cases[] = {
		{TEXT("no viewport"), {}, FVector::ZeroVector, TEXT("(位置 0, 0, 0)")},
		{TEXT("perspective viewport"), LVT_Perspective, FVector(100.4, -3.6, 7.0), TEXT("(位置 100, -4, 7)")},
		{TEXT("top viewport"), LVT_OrthoXY, FVector(-250.0, 80.0, 0.0), TEXT("(位置 -250, 80, 0)")},
	};
	FVandelTestProject Project;
	FVandelPanelRememberedChunk Remembered(TEXT("2001"));
	for (const FCase& Case : Cases)
	{
		// Declared first in the loop body and so destroyed last, after the panel and the local
		// viewport pointer are gone. Each case then starts without the light or viewport of the
		// one before.
		FScopedEditorLevel Level;
		TSharedPtr<SLevelViewport> Viewport;
		if (Case.Viewport.IsSet())
		{
			Viewport = FLevelEditorViewports::Open(Case.Viewport.GetValue(), Case.Camera);
		}
		const FVandelPanelUnderTest Panel;
		TestTrue(FString(Case.What) + TEXT(": clicked"), Panel.Click(TEXT("添加舞台灯光")));
		const TArray<AActor*>& Actors = Level.World->GetStandInActors();
		// The newest actor is the last one. An empty level gives null, which fails the check below
		// instead of indexing an empty array.
		AActor* const Light = Actors.IsEmpty() ? nullptr : Actors.Last();
		// A blueprint's generated class carries the suffix _C, hence the name. The remaining
		// checks dereference Light, so a failed case is skipped here.
		if (!TestTrue(FString(Case.What) + TEXT(": a stage light was placed"),
				Light && Light->GetClass()->GetName() == TEXT("linelight_C")))
		{
			continue;
		}
		TestEqual(FString(Case.What) + TEXT(": status"), Panel.ReadStatus(),
			FString::Printf(TEXT("已添加舞台灯光: %s %s"), *Light->GetName(), Case.ExpectedText));
		TestEqual(FString(Case.What) + TEXT(": status colour"), Panel.ReadStatusColor(),
			VandelPanelTestColors::Success);
		const USelection* const Selection = GEditor->GetSelectedActors();
		// Placing the light has to replace the selection, not add to it.
		TestTrue(FString(Case.What) + TEXT(": only the light is selected"),
			Selection->Num() == 1 && Selection->GetSelectedObject(0) == Light);
	}

	// The recorder keeps its list globally, so it is emptied here to make the single expected sync
	// belong to the click below.
	FContentBrowserRecorder::Reset();
	FVandelPanelRememberedChunk Iris(TEXT("3002"));
	const FVandelPanelUnderTest Panel;
	TestTrue(TEXT("eye folder clicked"), Panel.Click(TEXT("制作高光贴图")));
	const TArray<FRecordedFolderSync> Syncs = FContentBrowserRecorder::GetFolderSyncs();
	TestTrue(TEXT("the eye folder is shown"),
		Syncs.Num() == 1 && Syncs[0].Folders == TArray<FString>{TEXT("/vandel/BluePrints/eye")}
			&& Syncs[0].bFocusContentBrowser);
	TestEqual(TEXT("eye status"), Panel.ReadStatus(), FString(TEXT("已打开高光贴图目录: /vandel/BluePrints/eye")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelStageLightFailuresTest, "VandelEditor.Panel.Actions.StageLightFailures",
	PanelTestFlags)

bool FVandelPanelStageLightFailuresTest::RunTest(const FString& Parameters)
{
	const FLinearColor FailureColor(1.0f, 0.4f, 0.4f, 1.0f);
	const TCHAR* const LightPath = TEXT("/vandel/BluePrints/scence/linelight");
	FVandelTestProject Project;
	FVandelPanelRememberedChunk Remembered(TEXT("2001"));
	FScopedEditorLevel Level;
	struct FCase
	{
		const TCHAR* What;
		// Break removes one thing the action depends on and Mend puts it back. Both change state
		// that outlives the panel, so every Break needs its Mend before the next case runs.
		TFunction<void()> Break;
		TFunction<void()> Mend;
		FString Status;
	};
	// The lambdas below capture these two by reference, so they are declared before the table and
	// outlive it. The plugin content is missing for as long as NoContent holds its object.
	TUniquePtr<FVandelScopedMissingPluginContent> NoContent;
	UClass* LightClass = nullptr;
	const FCase Cases[] = {
		{TEXT("no blueprint"), [&NoContent]() { NoContent = MakeUnique<FVandelScopedMissingPluginContent>(); },
			[&NoContent]() { NoContent.Reset(); }, FString::Printf(TEXT("找不到舞台灯光蓝图: %s"), LightPath)},
		{TEXT("no editor world"), []() { GEditor->GetEditorWorldContext().SetCurrentWorld(nullptr); }, [&Level]()
	{ GEditor->GetEditorWorldContext().SetCurrentWorld(Level.World); }, TEXT("拿不到编辑器世界, 无法放置灯光")},
		{TEXT("the light cannot be spawned"),
			[&LightClass, LightPath]()
	{
		// An abstract class cannot be spawned, so the blueprint still loads and the click gets as
		// far as the spawn before failing. The class is kept so that Mend can clear this one flag
		// again.
		LightClass = LoadObject<UBlueprint>(nullptr, LightPath)->GeneratedClass;
		LightClass->ClassFlags |= CLASS_Abstract;
	}, [&LightClass]() { LightClass->ClassFlags &= ~CLASS_Abstract; }, TEXT("舞台灯光实例化失败")},
	};
	for (const FCase& Case : Cases)
	{
		// Counted through Level.World, because one of the cases takes the world away from the
		// editor's context.
		const int32 ActorsBefore = Level.World->GetStandInActors().Num();
		Case.Break();
		{
			// The panel is built after Break and destroyed before Mend, so it only ever knows the
			// broken state.
			const FVandelPanelUnderTest Panel;
			TestTrue(FString(Case.What) + TEXT(": clicked"), Panel.Click(TEXT("添加舞台灯光")));
			TestEqual(FString(Case.What) + TEXT(": status"), Panel.ReadStatus(), Case.Status);
			TestEqual(FString(Case.What) + TEXT(": as a failure"), Panel.ReadStatusColor(), FailureColor);
		}
		Case.Mend();
		TestEqual(FString(Case.What) + TEXT(": nothing placed"), Level.World->GetStandInActors().Num(), ActorsBefore);
	}
	return true;
}

#endif
