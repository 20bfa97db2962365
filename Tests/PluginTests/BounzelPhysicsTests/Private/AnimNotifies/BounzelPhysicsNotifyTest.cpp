// The notifies that add forces to the playing mesh's nodes and override their alpha.
#include "AnimNotifies/AnimNotifyState_BounzelPhysicsAddExternalForce.h"
#include "AnimNotifies/AnimNotifyState_BounzelPhysicsSetAlpha.h"
#include "AnimNotifies/AnimNotify_BounzelPhysicsAddExternalForce.h"
#include "Misc/AutomationTest.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags NotifyTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The owners of a node's forces in order.
	TArray<const UObject*> ForceOwners(const FAnimNode_BounzelPhysics& Node)
	{
		// Comparing owners in order checks the number of forces, who added them and where they
		// were inserted in a single step.
		TArray<const UObject*> Owners;
		for (const FInstancedStruct& Element : Node.ExternalForces)
		{
			// Get asserts on an empty element, so this helper also relies on the notifies not
			// passing their empty elements on to the nodes.
			Owners.Add(Element.Get<FBounzelPhysics_ExternalForce>().ExternalOwner.Get());
		}
		return Owners;
	}

	// The empty element sits in the middle, at index 1, so a notify that stopped at it would add
	// one force instead of two.
	TArray<FInstancedStruct> TwoForcesAndAnEmptyElement()
	{
		return {FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce()), FInstancedStruct(),
			FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce())};
	}
}

// Follows the force state through one window and then a doubled one, and afterwards the single
// notify, on a component whose animation instance has two nodes.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNotifyForceWindowTest,
	"BounzelPhysics.Notifies.ForceStateAddsForItsWindowAndRemovesAtEnd", NotifyTestFlags)

bool FBounzelPhysicsNotifyForceWindowTest::RunTest(const FString& Parameters)
{
	FBounzelLibraryTestComponent Fixture;
	FAnimNode_BounzelPhysics& First = Fixture.Instance->First;
	// Only the first node gets a force of its own, so the test sees both a node that must keep
	// something at the end and one that must become empty.
	First.ExternalForces.Add(FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce()));
	UAnimNotifyState_BounzelPhysicsAddExternalForce* State =
		NewObject<UAnimNotifyState_BounzelPhysicsAddExternalForce>();
	State->AdditionalExternalForces = TwoForcesAndAnEmptyElement();
	const FAnimNotifyEventReference Event;

	State->NotifyBegin(Fixture.Component, nullptr, 1.0f, Event);
	// The first node keeps its own force in front, hence null, State, State; the second has just
	// State, State. The empty element adds nothing to either.
	TestTrue(TEXT("each node holds the two forces during the window"),
		ForceOwners(First) == TArray<const UObject*>{nullptr, State, State}
			&& ForceOwners(Fixture.Instance->Second) == TArray<const UObject*>{State, State});
	// The notify object is reused for later windows, so the owner may be set only on the copies in
	// the nodes.
	TestTrue(TEXT("the notify's own forces are not stamped"),
		State->AdditionalExternalForces[0].Get<FBounzelPhysics_ExternalForce>().ExternalOwner == nullptr);

	// A window begun twice before it ends adds twice; the one end removes both.
	State->NotifyBegin(Fixture.Component, nullptr, 1.0f, Event);
	// Two forces from each begin make 4 on the second node.
	TestEqual(TEXT("second begin adds again"), Fixture.Instance->Second.ExternalForces.Num(), 4);
	State->NotifyEnd(Fixture.Component, nullptr, Event);
	// Removal goes by owner and not by count: all four forces stamped with State leave, and the
	// first node's ownerless force stays.
	TestTrue(TEXT("after the end the nodes hold what they held before"),
		ForceOwners(First) == TArray<const UObject*>{nullptr} && Fixture.Instance->Second.ExternalForces.IsEmpty());

	// The single notify adds one-shot forces, left in the nodes for their step.
	UAnimNotify_BounzelPhysicsAddExternalForce* Single = NewObject<UAnimNotify_BounzelPhysicsAddExternalForce>();
	Single->AdditionalExternalForces = TwoForcesAndAnEmptyElement();
	Single->Notify(Fixture.Component, nullptr, Event);
	// Index 1 in the node is the second valid force, which is index 2 in the notify's list because
	// the empty element was skipped.
	TestTrue(TEXT("single notify adds one-shot forces"),
		Fixture.Instance->Second.ExternalForces.Num() == 2
			&& Fixture.Instance->Second.ExternalForces[1].Get<FBounzelPhysics_ExternalForce>().bIsOneShot
			&& Fixture.Instance->Second.ExternalForces[1].Get<FBounzelPhysics_ExternalForce>().ExternalOwner == Single);
	// The one-shot mark, like the owner, belongs to the copy in the node and must not reach the
	// authored element.
	TestFalse(TEXT("the single notify's own forces stay as authored"),
		Single->AdditionalExternalForces[2].Get<FBounzelPhysics_ExternalForce>().bIsOneShot);

	TestEqual(TEXT("state name"), State->GetNotifyName(), FString(TEXT("BZ: Add ExternalForce")));
	TestEqual(TEXT("notify name"), Single->GetNotifyName(), FString(TEXT("BZ: Add ExternalForce")));
	return true;
}

// Overlaps the windows of two components on one notify object, then follows a curve, and last uses
// a filter that matches no node.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNotifyAlphaTest,
	"BounzelPhysics.Notifies.AlphaStateOverridesEachComponentAndRestoresItsOwnAlpha", NotifyTestFlags)

bool FBounzelPhysicsNotifyAlphaTest::RunTest(const FString& Parameters)
{
	// Two characters play the same animation, so one notify object serves both windows, which overlap.
	FBounzelLibraryTestComponent Hero;
	FBounzelLibraryTestComponent Villain;
	Hero.Instance->First.Alpha = 1.0f;
	Hero.Instance->Second.Alpha = 1.0f;
	// Two different values, 0.6 and 0.9, reveal which node's alpha is saved for the component.
	Villain.Instance->First.Alpha = 0.6f;
	Villain.Instance->Second.Alpha = 0.9f;
	UAnimNotifyState_BounzelPhysicsSetAlpha* State = NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>();
	State->Source = EBounzelPhysicsSetAlphaSource::Constant;
	State->ConstantAlpha = 0.25f;
	const FAnimNotifyEventReference Event;

	State->NotifyBegin(Hero.Component, nullptr, 1.0f, Event);
	State->NotifyBegin(Villain.Component, nullptr, 1.0f, Event);
	// Only the first component ticks, and the tick must leave the second one's override alone.
	State->NotifyTick(Hero.Component, nullptr, 0.1f, Event);
	TestTrue(TEXT("during the windows every node has the constant"),
		Hero.Instance->First.Alpha == 0.25f && Hero.Instance->Second.Alpha == 0.25f
			&& Villain.Instance->First.Alpha == 0.25f && Villain.Instance->Second.Alpha == 0.25f);
	// The first window ends while the second is still open. With one saved alpha shared by both,
	// the value from the later begin, 0.6, would come back here instead of 1.
	State->NotifyEnd(Hero.Component, nullptr, Event);
	TestTrue(TEXT("the first character gets its own alpha back"),
		Hero.Instance->First.Alpha == 1.0f && Hero.Instance->Second.Alpha == 1.0f);
	TestEqual(TEXT("the second character is still overridden"), Villain.Instance->First.Alpha, 0.25f);
	// One alpha is saved for each component, taken from its first node, so the second node goes
	// from 0.9 before the window to 0.6 after it.
	State->NotifyEnd(Villain.Component, nullptr, Event);
	TestTrue(TEXT("the second character gets its first node's alpha on every node"),
		Villain.Instance->First.Alpha == 0.6f && Villain.Instance->Second.Alpha == 0.6f);

	// A curve is followed tick by tick, clamped; a missing curve gives the default.
	UAnimNotifyState_BounzelPhysicsSetAlpha* CurveState = NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>();
	// Source is left at its default here, which makes the state read the named curve.
	CurveState->CurveName = TEXT("BounzelAlpha");
	CurveState->DefaultAlphaIfNoCurve = 0.4f;
	CurveState->NotifyBegin(Hero.Component, nullptr, 1.0f, Event);
	// The begin already applies an alpha, without waiting for the first tick.
	TestEqual(TEXT("no curve yet: the default"), Hero.Instance->First.Alpha, 0.4f);
	// Pairs of curve value and expected alpha: 0.5 passes through, 1.7 is clamped to 1 and -0.5 to
	// 0.
	const float Curve[][2] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.5f, 0.0f}};
	for (const float* Value : Curve)
	{
		// The curve value is set before the tick, which reads it anew each time.
		Hero.Instance->AddCurveValue(TEXT("BounzelAlpha"), Value[0]);
		CurveState->NotifyTick(Hero.Component, nullptr, 0.1f, Event);
		TestEqual(FString::Printf(TEXT("curve %f"), Value[0]), Hero.Instance->Second.Alpha, Value[1]);
	}
	CurveState->NotifyEnd(Hero.Component, nullptr, Event);
	// Both of this component's nodes were at 1 when the curve window began, so 1 is what comes
	// back rather than the last curve value, 0.
	TestEqual(TEXT("curve window restores"), Hero.Instance->Second.Alpha, 1.0f);

	// No matching node: nothing saved, nothing restored.
	UAnimNotifyState_BounzelPhysicsSetAlpha* Filtered = NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>();
	Filtered->Source = EBounzelPhysicsSetAlphaSource::Constant;
	// The tag must be known to the tag manager, yet not be carried by the nodes of the test
	// component.
	Filtered->FilterTags.AddTag(FGameplayTag::RequestGameplayTag(TEXT("BounzelLibraryTest.Nobody")));
	// 0.7 differs from the alphas saved by the earlier windows, so a restore of a stale value
	// would show.
	Hero.Instance->First.Alpha = 0.7f;
	Filtered->NotifyBegin(Hero.Component, nullptr, 1.0f, Event);
	Filtered->NotifyEnd(Hero.Component, nullptr, Event);
	TestEqual(TEXT("untouched without a match"), Hero.Instance->First.Alpha, 0.7f);
	TestEqual(TEXT("name"), State->GetNotifyName(), FString(TEXT("BZ: Set Alpha")));
	return true;
}

#endif
