/*
 * Sends key presses and clicks to the edit mode and checks the widget mode, the coordinate system
 * and the selection that result. The keys test is one sequence on a single scene: its steps build
 * on the state left by the ones before, from nothing picked through a picked sphere to a cleared
 * selection, so their order matters. The second test checks where the widget stands and how it is
 * turned when the node simulates in a bone's space.
 */
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "Math/RotationMatrix.h"
#include "Misc/AutomationTest.h"
#include "Testing/EditorViewportClientTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeKeysTest, "BounzelPhysicsEd.EditMode.Keys",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeKeysTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	FEditModeFixture Scene;
	Scene.GraphNode->Node.SphericalLimits.Add(MakeSphere(NAME_None, FVector::ZeroVector, 5.f));
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	FAnimNodeEditModeTestDriver& Driver = *Scene.Driver;
	FEditorModeTools& Tools = Driver.GetModeTools();
	TestEqual(TEXT("entered in local coordinates"), int32(Tools.GetCoordSystem()), int32(COORD_Local));

	// Nothing picked: space keeps to translation and leaves the mode's own state alone.
	Tools.SetWidgetMode(UE::Widget::WM_Scale);
	TestTrue(TEXT("space is handled"), Driver.PressKey(EKeys::SpaceBar));
	// The tools were set to scale just above, so translation here can come from the key press
	// alone.
	TestEqual(TEXT("translate"), int32(Tools.GetWidgetMode()), int32(UE::Widget::WM_Translate));
	TestEqual(TEXT("state unchanged"), int32(FBounzelPhysicsEditModeTestAccessor::GetCurrentWidgetMode(*Scene.Mode)),
		int32(UE::Widget::WM_Translate));
	// The count has to be exactly 1, so a second redraw for the same key press fails the check as
	// well.
	TestTrue(TEXT("viewport redrawn with its hit proxies"),
		FEditorViewportClientTesting::GetNumInvalidations(Driver.GetViewportClient()) == 1
			&& FEditorViewportClientTesting::WasLastInvalidationOfChildViews(Driver.GetViewportClient())
			&& FEditorViewportClientTesting::WasLastInvalidationOfHitProxies(Driver.GetViewportClient()));
	TestFalse(TEXT("no widget"), Scene.Mode->ShouldDrawWidget());
	// The 7 makes this differ from identity, so a call that resets the matrix and then returns
	// false is caught. The comparison below has zero tolerance for the same reason.
	FMatrix Untouched = FMatrix::Identity;
	Untouched.M[3][0] = 7.0;
	FMatrix Matrix = Untouched;
	TestFalse(TEXT("no custom coordinates"), Scene.Mode->GetCustomDrawingCoordinateSystem(Matrix, nullptr));
	TestTrue(TEXT("matrix untouched"), Matrix.Equals(Untouched, 0.0));

	// Picked: space cycles from the stored mode; asking for the mode changes nothing.
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
	TestTrue(TEXT("widget shown"), Scene.Mode->ShouldDrawWidget());
	// The results are dropped on purpose: if asking moved the cycle on, the first press below
	// would not give rotation.
	Scene.Mode->GetWidgetMode();
	Scene.Mode->GetWidgetMode();
	// The stored mode is still translation, so the first press gives rotation. The fourth press
	// shows that the cycle wraps round.
	for (const UE::Widget::EWidgetMode Expected :
		{UE::Widget::WM_Rotate, UE::Widget::WM_Scale, UE::Widget::WM_Translate, UE::Widget::WM_Rotate})
	{
		Driver.PressKey(EKeys::SpaceBar);
		TestEqual(TEXT("cycled"), int32(Tools.GetWidgetMode()), int32(Expected));
	}

	// Q toggles between local and world and passes the key on; any other system becomes local.
	struct FCoordCase
	{
		ECoordSystem Before;
		ECoordSystem After;
	};
	// The parent system stands for the ones that are neither local nor world.
	for (const FCoordCase& Case : {FCoordCase{COORD_Local, COORD_World}, FCoordCase{COORD_World, COORD_Local},
			 FCoordCase{COORD_Parent, COORD_Local}})
	{
		Tools.SetCoordSystem(Case.Before);
		TestFalse(TEXT("Q passes on"), Driver.PressKey(EKeys::Q));
		TestEqual(TEXT("coordinates"), int32(Tools.GetCoordSystem()), int32(Case.After));
	}

	// Only presses count, and none while the widget is held.
	const UE::Widget::EWidgetMode Held = Tools.GetWidgetMode();
	// The cycle above ended on rotation, so a press that wrongly counts would show as another mode
	// in the check after the drag.
	TestFalse(TEXT("released space"), Driver.PressKey(EKeys::SpaceBar, IE_Released));
	TestFalse(TEXT("repeated space"), Driver.PressKey(EKeys::SpaceBar, IE_Repeat));
	TestTrue(TEXT("widget grabbed"), Driver.BeginDrag());
	TestFalse(TEXT("space while dragging"), Driver.PressKey(EKeys::SpaceBar));
	// The sphere is still picked, so Delete has a limit it could remove; the count checked below
	// shows that it didn't.
	TestFalse(TEXT("Delete while dragging"), Driver.PressKey(EKeys::Delete));
	Driver.EndDrag();
	TestEqual(TEXT("mode kept"), int32(Tools.GetWidgetMode()), int32(Held));
	TestEqual(TEXT("limit kept"), Scene.RuntimeNode.SphericalLimits.Num(), 1);

	// A click on empty space drops the limit but keeps the source.
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::DataAsset);
	// The pick just before used the data asset as its source, unlike the earlier pick, so a click
	// that put the source back to AnimNode would be noticed.
	TestFalse(TEXT("empty space is the base's"), Driver.Click(nullptr));
	TestEqual(TEXT("index cleared"), FBounzelPhysicsEditModeTestAccessor::GetSelectedIndex(*Scene.Mode), -1);
	TestFalse(TEXT("Guid cleared"), FBounzelPhysicsEditModeTestAccessor::GetSelectedGuid(*Scene.Mode).IsValid());
	TestTrue(TEXT("source kept"),
		FBounzelPhysicsEditModeTestAccessor::GetSelectedSource(*Scene.Mode) == ECollisionSourceType::DataAsset);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeBaseBoneWidgetTest,
	"BounzelPhysicsEd.EditMode.WidgetInBaseBoneSpace", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeBaseBoneWidgetTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	FEditModeFixture Scene;
	// Limits are now placed relative to the spine and not to the component, so the mode has to
	// convert them before it draws the widget.
	Scene.GraphNode->Node.SimulationSpace = EBounzelPhysicsSimulationSpace::BaseBoneSpace;
	Scene.GraphNode->Node.SimulationBaseBone.BoneName = TEXT("spine");
	Scene.GraphNode->Node.SphericalLimits.Add(MakeSphere(TEXT("spine"), FVector(1.0, 2.0, 3.0), 5.f));
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	// In the spine's space the sphere is at (1, 2, 3). The 90 degree turn makes that (-2, 1, 3),
	// and the spine's height of 10 gives (-2, 1, 13).
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
	// The spine stands at (0, 0, 10), turned 90 degrees about Z: the widget stands where the sphere is drawn.
	TestTrue(TEXT("widget on the limit"), Scene.Mode->GetWidgetLocation().Equals(FVector(-2.0, 1.0, 13.0), 1.e-4));
	FMatrix Matrix;
	TestTrue(TEXT("custom coordinates"), Scene.Mode->GetCustomDrawingCoordinateSystem(Matrix, nullptr));
	// The sphere is given no rotation of its own, so the expected axes are those of the spine.
	TestTrue(TEXT("along the limit's axes"), Matrix.Equals(FRotationMatrix(FRotator(0.0, 90.0, 0.0)), 1.e-4));
	return true;
}

#endif
