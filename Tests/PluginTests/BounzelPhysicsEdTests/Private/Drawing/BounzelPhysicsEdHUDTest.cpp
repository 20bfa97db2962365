/*
 * Checks the text the edit mode writes over the viewport, both the fixed lines at the bottom left
 * and the labels projected from the scene. DrawHUDFrame draws one frame with a known camera and
 * canvas and returns the recorded texts in drawing order. The tests rely on that order: key help
 * first, then the selection line, then bone labels, then sync-bone labels. Expected positions are
 * worked out in canvas units, which shrink as the DPI scale grows.
 */
#include "Drawing/BounzelPhysicsEdDrawingFixture.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "GameFramework/Actor.h"
#include "HAL/StandInClock.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::DrawingTest
{
	namespace
	{
		// The camera stands at X = -100 and looks along X. At scale 1 the expected positions put
		// the centre at (400, 300), and a point lands at x = 400 + 400 * right / depth. The texts
		// are returned by value because the canvas ends with the call.
		TArray<FRecordedCanvasText> DrawHUDFrame(FEditModeFixture& Scene, float DPIScale = 1.f)
		{
			const FSceneView View(MakeViewAlongX(FVector(-100.0, 0.0, 0.0)));
			FCanvas Canvas(nullptr, nullptr, nullptr, ERHIFeatureLevel::SM5, CDM_DeferDrawing, DPIScale);
			Scene.Driver->DrawHUD(&View, &Canvas);
			return FRecordedCanvas::GetTexts(Canvas);
		}

		// In drawing order, which runs up the screen: the first entry is the lowest line and the
		// dashes stand above the help.
		const TArray<FString> KeyHelp = {TEXT("Q : Cycle Transform Coordinate System"),
			TEXT("Space : Cycle Between Translate, Rotate and Scale"), TEXT("R : Scale Mode"), TEXT("E : Rotate Mode"),
			TEXT("W : Translate Mode"), TEXT("------------------")};
	}
}

// Checks text, place and style of the fixed lines, then the single message that replaces them when
// the node is not evaluating.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdHUDLinesTest, "BounzelPhysicsEd.Drawing.HUDLines",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdHUDLinesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using namespace BounzelPhysicsEd::EditModeTest;
	const FScopedManualClock Clock(100.0);
	FEditModeFixture Scene;
	// Three boxes make index 2 valid, so the selection line has an index other than zero to show.
	Scene.GraphNode->Node.BoxLimits = {MakeBox(NAME_None, FVector(0.0), FVector(1.0)),
		MakeBox(NAME_None, FVector(0.0), FVector(1.0)), MakeBox(NAME_None, FVector(0.0), FVector(1.0))};
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	// Keeps the labels in the scene out of the frame, leaving the fixed lines alone in the list.
	SetAllDrawSwitches(*Scene.GraphNode, false);

	// Bottom to top from the bottom left: 100 pixels up, one small-font line (12 high) and 3 between lines.
	const TArray<FRecordedCanvasText> Lines = DrawHUDFrame(Scene);
	TArray<FString> Expected = KeyHelp;
	Expected.Add(TEXT("Select Collision : None"));
	TestEqual(TEXT("lines with nothing picked"), GetTexts(Lines), Expected);
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const FRecordedCanvasText& Line = Lines[Index];
		const FString What = FString::Printf(TEXT("line %d"), Index);
		TestEqual(*(What + TEXT(" x")), Line.Position.X, 5.0);
		TestEqual(*(What + TEXT(" y")), Line.Position.Y, 600.0 - 15.0 - 100.0 - 15.0 * Index);
		TestTrue(*(What + TEXT(" in the small font")), Line.Font == UEngine::GetSmallFont());
		TestTrue(*(What + TEXT(" white")), Line.Color == FLinearColor::White);
		TestTrue(*(What + TEXT(" black shadow")), Line.ShadowColor == FLinearColor::Black);
		TestEqual(*(What + TEXT(" shadow offset")), Line.ShadowOffset, FVector2D(1.0, 1.0));
	}
	// The expected count is one because a single frame has been drawn so far; this check must stay
	// ahead of the next DrawHUDFrame.
	TestEqual(TEXT("the base class writes too"), FAnimNodeEditModeTesting::GetNumBaseHUDDraws(*Scene.Mode), 1);

	Scene.Pick(ECollisionLimitType::Box, 2, ECollisionSourceType::AnimNode);
	const TArray<FRecordedCanvasText> Picked = DrawHUDFrame(Scene, 2.f);
	// Picking a limit changes the text of the selection line and adds no line.
	if (TestEqual(TEXT("lines with a box picked"), Picked.Num(), KeyHelp.Num() + 1))
	{
		TestEqual(TEXT("selection line"), Picked.Last().Text.ToString(), FString(TEXT("Select Collision : Box[2]")));
		// At a DPI scale of 2 the canvas is half as tall in its own units, and the 100 pixels are 50.
		TestEqual(TEXT("first line at scale 2"), Picked[0].Position.Y, 300.0 - 15.0 - 50.0);
	}

	// Takes the clock to 100.2, past the time for which the last evaluation counts as recent.
	FStandInClock::Advance(0.2);
	TestEqual(TEXT("a node that stopped evaluating"), GetTexts(DrawHUDFrame(Scene)),
		TArray<FString>{TEXT("This node does not evaluate recently.")});
	// Both reasons now hold at once, and the message is still written just once.
	Scene.RuntimeNode.SetAlpha(0.f);
	TestEqual(TEXT("a node switched off"), GetTexts(DrawHUDFrame(Scene)),
		TArray<FString>{TEXT("This node does not evaluate recently.")});
	return true;
}

// Checks which labels the two label switches bring up, what they say and where their anchor points
// land on the canvas.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdHUDLabelsTest, "BounzelPhysicsEd.Drawing.HUDLabelsInTheScene",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdHUDLabelsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using namespace BounzelPhysicsEd::EditModeTest;
	const FScopedManualClock Clock(100.0);
	FEditModeFixture Scene;
	// Moves the component 50 to the right of the camera's axis, so a label placed without the
	// component's transform would land in the wrong spot.
	Scene.Actor->SetActorLocation(FVector(0.0, 50.0, 0.0));
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	FBounzelPhysicsSyncBone& Ahead = Scene.RuntimeNode.SyncBones.AddDefaulted_GetRef();
	Ahead.InitialPoseLocation = FVector(100.0, 0.0, 0.0);
	// The label shows lengths: (3, 4, 0) gives 5 for the scaled distance and (5, 12, 0) gives 13
	// for the full one, hence "5.0 / 13.0".
	Ahead.DeltaDistance = FVector(5.0, 12.0, 0.0);
	Ahead.ScaledDeltaDistance = FVector(3.0, 4.0, 0.0);
	// Adding this element may move the array, so Ahead must not be used from here on.
	FBounzelPhysicsSyncBone& Behind = Scene.RuntimeNode.SyncBones.AddDefaulted_GetRef();
	// At X = -200 it lies 100 behind the camera, where a projection without a depth check would
	// still yield a position.
	Behind.InitialPoseLocation = FVector(-200.0, 0.0, 0.0);

	struct FCase
	{
		const TCHAR* Name;
		bool bLengthRates;
		bool bSyncBones;
	};
	const FCase Cases[] = {
		{TEXT("no labels"), false, false},
		{TEXT("length rates"), true, false},
		{TEXT("sync bones"), false, true},
		{TEXT("both"), true, true},
	};
	const int32 NumBones = Scene.RuntimeNode.ModifyBones.Num();
	for (const FCase& Case : Cases)
	{
		SetAllDrawSwitches(*Scene.GraphNode, false);
		Scene.GraphNode->bEnableDebugBoneLengthRate = Case.bLengthRates;
		Scene.GraphNode->bEnableDebugDrawSyncBone = Case.bSyncBones;
		TArray<FRecordedCanvasText> Labels = DrawHUDFrame(Scene);
		// Drops the six help lines and the selection line, so index 0 is the first label in the
		// scene.
		Labels.RemoveAt(0, KeyHelp.Num() + 1);
		// The sync bone behind the camera gets no label.
		TestEqual(*FString::Printf(TEXT("%s: how many"), Case.Name), Labels.Num(),
			(Case.bLengthRates ? NumBones : 0) + (Case.bSyncBones ? 1 : 0));
		// The count was checked above, but a failed check does not stop the test; this keeps the
		// index valid.
		if (Case.bLengthRates && Labels.Num() > 0)
		{
			// The chain's root, at the component's origin: 50 right of the view's axis at a depth of 100.
			TestEqual(*FString::Printf(TEXT("%s: root's rate"), Case.Name), Labels[0].Text.ToString(),
				FString(TEXT("0")));
			// 400 + 400 * 50 / 100 = 600.
			TestEqual(*FString::Printf(TEXT("%s: root's label"), Case.Name), Labels[0].Position,
				FVector2D(600.0, 300.0));
		}
		if (Case.bSyncBones && Labels.Num() > 0)
		{
			// 100 ahead of the component, 50 right: at a depth of 200.
			TestEqual(*FString::Printf(TEXT("%s: sync label"), Case.Name), Labels.Last().Text.ToString(),
				FString(TEXT("5.0 / 13.0")));
			// 400 + 400 * 50 / 200 = 500. With both switches on, this label comes after those of
			// the bones, which is why Last finds it.
			TestEqual(*FString::Printf(TEXT("%s: sync label place"), Case.Name), Labels.Last().Position,
				FVector2D(500.0, 300.0));
		}
	}
	return true;
}

#endif
