/*
 * Checks which settings the bones of a chain end up with and at what moment they are worked out. A
 * test fills a node's settings, and curves where the case has them, starts the node in a test
 * world and then reads the derived values back from the bone records. The first test compares
 * values along the chain. The second edits a node that is already running, so there the order
 * matters: build, edit, run frames, then request a rebuild.
 */
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsTestWorld.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SettingsTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	constexpr float FrameTime = 1.0f / 60.0f;

	// A straight line through (0, AtRoot) and (1, AtTip).
	void SetLine(FRuntimeFloatCurve& Curve, float AtRoot, float AtTip)
	{
		Curve.GetRichCurve()->AddKey(0.0f, AtRoot);
		Curve.GetRichCurve()->AddKey(1.0f, AtTip);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSettingsCurvesTest, "BounzelPhysics.Settings.CurvesAlongTheChain",
	BounzelPhysics::SettingsTest::Flags)

bool FBounzelPhysicsSettingsCurvesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SettingsTest;
	// The order of these names is the index order of NodeSettings, Expected and Actual below, so a
	// new setting has to take the same place in all four.
	const TCHAR* const SettingNames[] = {TEXT("Damping"), TEXT("Stiffness"), TEXT("WorldDampingLocation"),
		TEXT("WorldDampingRotation"), TEXT("Radius"), TEXT("LimitAngle")};
	// hair_01, hair_02 and hair_03 sit at 0, 0.5 and 1 of the chain's length. Each setting has its own curve; the four
	// rates are kept within 0..1, radius and angle only above 0.
	struct FCase
	{
		const TCHAR* What;
		bool bCurves;
		float NodeSettings[6];
		// Per bone: Damping, Stiffness, WorldDampingLocation, WorldDampingRotation, Radius, LimitAngle.
		float Expected[3][6];
	};
	// A bone's value is the node's value times the curve at the bone's place, then clamped.
	// Damping 0.4 on the line from 1 to 3 gives 0.4, 0.8 and 1.2, the last cut to 1. Stiffness 0.4
	// on the line from -1 to 2 gives -0.4, raised to 0, then 0.2 and 0.8. The limit angle 20 times
	// 9 gives 180, which has no upper bound of 1.
	const FCase Cases[] = {
		{TEXT("by the curves"), true, {0.4f, 0.4f, 0.8f, 0.6f, 3.0f, 20.0f},
			{{0.4f, 0.0f, 0.4f, 1.0f, 3.0f, 0.0f}, {0.8f, 0.2f, 0.8f, 0.6f, 9.0f, 80.0f},
				{1.0f, 0.8f, 1.0f, 0.0f, 15.0f, 180.0f}}},
		{TEXT("without curves"), false, {1.5f, -0.5f, 0.8f, 0.6f, 7.0f, -5.0f},
			{{1.0f, 0.0f, 0.8f, 0.6f, 7.0f, 0.0f}, {1.0f, 0.0f, 0.8f, 0.6f, 7.0f, 0.0f},
				{1.0f, 0.0f, 0.8f, 0.6f, 7.0f, 0.0f}}},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		FBounzelPhysicsSettings& Settings = Node.PhysicsSettings;
		Settings.Damping = Case.NodeSettings[0];
		Settings.Stiffness = Case.NodeSettings[1];
		Settings.WorldDampingLocation = Case.NodeSettings[2];
		Settings.WorldDampingRotation = Case.NodeSettings[3];
		Settings.Radius = Case.NodeSettings[4];
		Settings.LimitAngle = Case.NodeSettings[5];
		// The curves are filled before the node starts, because starting it builds the chain and
		// derives the values read below. The other case leaves the curves empty, so the node's own
		// value is clamped for every bone alike.
		if (Case.bCurves)
		{
			SetLine(Node.DampingCurveData, 1.0f, 3.0f);
			SetLine(Node.StiffnessCurveData, -1.0f, 2.0f);
			SetLine(Node.WorldDampingLocationCurveData, 0.5f, 1.5f);
			SetLine(Node.WorldDampingRotationCurveData, 2.0f, 0.0f);
			SetLine(Node.RadiusCurveData, 1.0f, 5.0f);
			SetLine(Node.LimitAngleCurveData, -1.0f, 9.0f);
		}
		TestWorld.StartNode(Node);
		const TCHAR* const Bones[] = {TEXT("hair_01"), TEXT("hair_02"), TEXT("hair_03")};
		for (int32 Bone = 0; Bone < int32(UE_ARRAY_COUNT(Bones)); ++Bone)
		{
			const FBounzelPhysicsSettings& Derived =
				FBounzelPhysicsTestWorld::FindRecord(Node, Bones[Bone])->PhysicsSettings;
			const float Actual[] = {Derived.Damping, Derived.Stiffness, Derived.WorldDampingLocation,
				Derived.WorldDampingRotation, Derived.Radius, Derived.LimitAngle};
			for (int32 Setting = 0; Setting < 6; ++Setting)
			{
				// The tolerance covers the rounding of single-precision products such as 0.4 times
				// 2.
				TestEqual(FString::Printf(TEXT("%s: %s of %s"), Case.What, SettingNames[Setting], Bones[Bone]),
					Actual[Setting], Case.Expected[Bone][Setting], 1e-6f);
			}
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSettingsWhenDerivedTest, "BounzelPhysics.Settings.WhenTheyAreDerived",
	BounzelPhysics::SettingsTest::Flags)

bool FBounzelPhysicsSettingsWhenDerivedTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SettingsTest;
	// The node's damping changes after the chain is built. A game derives the bones' settings again at every evaluation
	// unless told to derive them once; an editor or preview world always does, so that edits show at once.
	struct FCase
	{
		const TCHAR* What;
		EWorldType::Type WorldType;
		bool bUpdateInGame;
		bool bFollowsTheEdit;
	};
	const FCase Cases[] = {
		{TEXT("game, updated in game"), EWorldType::Game, true, true},
		{TEXT("game, derived once"), EWorldType::Game, false, false},
		{TEXT("editor preview, derived once in game"), EWorldType::EditorPreview, false, true},
		{TEXT("editor, derived once in game"), EWorldType::Editor, false, true},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld(Case.WorldType);
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.bUpdatePhysicsSettingsInGame = Case.bUpdateInGame;
		Node.PhysicsSettings.Damping = 0.25f;
		TestWorld.StartNode(Node);
		// This pointer is read again after the frames below, which relies on those frames keeping
		// the chain. After the requested rebuild the record is looked up anew.
		const FBounzelPhysicsModifyBone* Tip = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"));
		if (!TestNotNull(FString::Printf(TEXT("%s: chain built"), Case.What), Tip))
		{
			// Without a record there is nothing to compare, but the remaining world types are
			// still tried.
			continue;
		}
		TestEqual(FString::Printf(TEXT("%s: derived at the build"), Case.What), Tip->PhysicsSettings.Damping, 0.25f);

		Node.PhysicsSettings.Damping = 0.75f;
		TestWorld.Runner->RunFrames(2, FrameTime);
		TestEqual(FString::Printf(TEXT("%s: after the edit"), Case.What), Tip->PhysicsSettings.Damping,
			Case.bFollowsTheEdit ? 0.75f : 0.25f);

		// A rebuilt chain derives them anew.
		Node.RequestModifyBonesReinit();
		// One frame is enough to carry out the rebuild. It brings 0.75 to every case, also to the
		// game that derives once and still held 0.25 before.
		TestWorld.Runner->Tick(FrameTime);
		TestEqual(FString::Printf(TEXT("%s: after a rebuild"), Case.What),
			FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->PhysicsSettings.Damping, 0.75f);
	}
	return true;
}

#endif
