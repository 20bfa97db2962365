// The notifies' checks of their settings in the asset-check message log, and handlers without a mesh.
#include "AnimNotifies/AnimNotifyState_BounzelPhysicsAddExternalForce.h"
#include "Testing/StandInAnimNotifyCalls.h"
#include "AnimNotifies/AnimNotifyState_BounzelPhysicsSetAlpha.h"
#include "AnimNotifies/AnimNotify_BounzelPhysicsAddExternalForce.h"
#include "Animation/AnimSequence.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "CoreGlobals.h"
#include "Misc/AutomationTest.h"
#include "Testing/MessageLogRecorder.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

// Calls the asset validation of several notifies and compares the log message and the editor
// notification with what their settings should cause.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNotifyValidationTest,
	"BounzelPhysics.Notifies.ValidationWarnsOfEmptyForcesAndMissingCurveNames",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsNotifyValidationTest::RunTest(const FString& Parameters)
{
	// The expected messages end with the animation's path, which is
	// /Game/BounzelNotifyTest/Run.Run: the package, then the object in it.
	UPackage* Package = CreatePackage(TEXT("/Game/BounzelNotifyTest/Run"));
	UAnimSequence* Run = NewObject<UAnimSequence>(Package, TEXT("Run"));
	// Serves as an outer that is not an animation, so a notify inside it has no animation to
	// report.
	UBounzelPhysicsLimitsDataAsset* NotAnAnimation = NewObject<UBounzelPhysicsLimitsDataAsset>(Package, TEXT("Limits"));
	// One empty element among valid ones is enough for a warning.
	const TArray<FInstancedStruct> OneEmptyOfThree = {FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce()),
		FInstancedStruct(), FInstancedStruct::Make(FBounzelPhysicsLibraryTestForce())};
	const FString RunPath = Run->GetPathName();

	// Notify is a plain UObject because single notifies and notify states have no closer common
	// base.
	struct FCase
	{
		const TCHAR* What;
		UObject* Notify;
		// The expected message, empty for none.
		FString Expected;
	};
	// The outer decides the outcome: the same forces cause a warning inside the animation and none
	// inside the limits asset.
	auto ForceState = [&](UObject* Outer)
	{
		UAnimNotifyState_BounzelPhysicsAddExternalForce* State =
			NewObject<UAnimNotifyState_BounzelPhysicsAddExternalForce>(Outer);
		State->AdditionalExternalForces = OneEmptyOfThree;
		return State;
	};
	UAnimNotify_BounzelPhysicsAddExternalForce* ForceNotify =
		NewObject<UAnimNotify_BounzelPhysicsAddExternalForce>(Run);
	ForceNotify->AdditionalExternalForces = OneEmptyOfThree;
	// Left at its defaults: the alpha comes from a curve and the curve has no name, which is the
	// combination to warn about.
	UAnimNotifyState_BounzelPhysicsSetAlpha* CurveWithoutName = NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>(Run);
	UAnimNotifyState_BounzelPhysicsSetAlpha* ConstantWithoutName =
		NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>(Run);
	// The curve name is empty here too, but a constant alpha does not need one.
	ConstantWithoutName->Source = EBounzelPhysicsSetAlphaSource::Constant;
	UAnimNotifyState_BounzelPhysicsSetAlpha* CurveWithName = NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>(Run);
	CurveWithName->CurveName = TEXT("BounzelAlpha");
	const FCase Cases[] = {
		{TEXT("force state"), ForceState(Run),
			TEXT(" AnimNotifyState(BounzelPhysics_AddExternalForce) doesn't have a valid ExternalForce in ") + RunPath},
		{TEXT("force state outside an animation"), ForceState(NotAnAnimation), FString()},
		{TEXT("force notify"), ForceNotify,
			TEXT(" AnimNotify(BounzelPhysics_AddExternalForce) doesn't have a valid ExternalForce in ") + RunPath},
		{TEXT("alpha from an unnamed curve"), CurveWithoutName,
			TEXT(" AnimNotifyState(BounzelPhysics_SetAlpha) CurveName is empty in ") + RunPath},
		{TEXT("constant alpha"), ConstantWithoutName, FString()},
		{TEXT("alpha from a named curve"), CurveWithName, FString()},
	};
	for (const FCase& Case : Cases)
	{
		// A new recorder for each case keeps the messages of earlier cases out of the counts.
		FMessageLogRecorder Recorder;
		// UAnimNotify and UAnimNotifyState each declare their own ValidateAssociatedAssets, so the
		// call needs the concrete base.
		if (UAnimNotify* Notify = Cast<UAnimNotify>(Case.Notify))
		{
			Notify->ValidateAssociatedAssets();
		}
		else
		{
			// What is not a single notify must be a notify state; CastChecked stops the test run
			// on anything else.
			CastChecked<UAnimNotifyState>(Case.Notify)->ValidateAssociatedAssets();
		}
		if (Case.Expected.IsEmpty())
		{
			// Silence is expected in both channels, the message log and the notifications.
			TestTrue(FString(Case.What) + TEXT(": no warning"),
				Recorder.Messages.IsEmpty() && Recorder.Notifications.IsEmpty());
			continue;
		}
		// The message at index 0 is read below, so a case without exactly one message ends here.
		if (!TestEqual(FString(Case.What) + TEXT(": one warning"), Recorder.Messages.Num(), 1))
		{
			continue;
		}
		const FRecordedLogMessage& Message = Recorder.Messages[0];
		const TArray<TSharedRef<IMessageToken>>& Tokens = Message.Message->GetMessageTokens();
		TestTrue(FString(Case.What) + TEXT(": asset check warning"),
			Message.LogName == FName(TEXT("AssetCheck")) && Message.Message->GetSeverity() == EMessageSeverity::Warning
				&& Tokens.Num() == 2);
		// The token count is tested again because a failed check above does not end the case. The
		// expected texts start with a space, which separates them from the object token shown in
		// front.
		TestTrue(FString(Case.What) + TEXT(": object token, then the text"),
			Tokens.Num() == 2 && Tokens[0]->GetType() == EMessageToken::Object
				&& Tokens[1]->GetType() == EMessageToken::Text && Tokens[1]->ToText().ToString() == Case.Expected);
		// The notification repeats the text token without the object link, and is forced.
		TestTrue(FString(Case.What) + TEXT(": shown in the editor"),
			Recorder.Notifications.Num() == 1 && Recorder.Notifications[0].Text.ToString() == Case.Expected
				&& Recorder.Notifications[0].SeverityFilter == EMessageSeverity::Warning
				&& Recorder.Notifications[0].bForce);
	}

	// Outside the editor the warning is logged but no notification pops up.
	const bool bWasEditor = GIsEditor;
	// GIsEditor is a global of the whole process, so it is put back right after the one call that
	// needs it, before any check runs.
	GIsEditor = false;
	FMessageLogRecorder Recorder;
	CurveWithoutName->ValidateAssociatedAssets();
	GIsEditor = bWasEditor;
	// The same notify caused a message and a notification in the loop above, so the flag alone
	// makes the difference here.
	TestTrue(TEXT("no notification outside the editor"),
		Recorder.Messages.Num() == 1 && Recorder.Notifications.IsEmpty());
	return true;
}

// Calls the handlers first without a mesh and then with one, and counts how often the base class
// versions run.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNotifyWithoutMeshTest,
	"BounzelPhysics.Notifies.HandlersWithoutAMeshDoNothing",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsNotifyWithoutMeshTest::RunTest(const FString& Parameters)
{
	const FAnimNotifyEventReference Event;
	UAnimNotifyState_BounzelPhysicsAddExternalForce* ForceState =
		NewObject<UAnimNotifyState_BounzelPhysicsAddExternalForce>();
	UAnimNotify_BounzelPhysicsAddExternalForce* ForceNotify = NewObject<UAnimNotify_BounzelPhysicsAddExternalForce>();
	UAnimNotifyState_BounzelPhysicsSetAlpha* AlphaState = NewObject<UAnimNotifyState_BounzelPhysicsSetAlpha>();
	// The null mesh goes through every handler that the three notifies are tested with: begin and
	// end, notify, and begin, tick and end.
	ForceState->NotifyBegin(nullptr, nullptr, 1.0f, Event);
	ForceState->NotifyEnd(nullptr, nullptr, Event);
	ForceNotify->Notify(nullptr, nullptr, Event);
	AlphaState->NotifyBegin(nullptr, nullptr, 1.0f, Event);
	AlphaState->NotifyTick(nullptr, nullptr, 0.1f, Event);
	AlphaState->NotifyEnd(nullptr, nullptr, Event);
	// The counts cannot be negative, so a sum of 0 means that each of them is 0.
	TestTrue(TEXT("not even the base handlers run"),
		FStandInAnimNotifyCalls::GetNumBaseBeginCalls(*ForceState)
				+ FStandInAnimNotifyCalls::GetNumBaseEndCalls(*ForceState)
				+ FStandInAnimNotifyCalls::GetNumBaseNotifyCalls(*ForceNotify)
				+ FStandInAnimNotifyCalls::GetNumBaseBeginCalls(*AlphaState)
				+ FStandInAnimNotifyCalls::GetNumBaseTickCalls(*AlphaState)
				+ FStandInAnimNotifyCalls::GetNumBaseEndCalls(*AlphaState)
			== 0);

	// With a mesh the base handlers follow the notify's own work.
	FBounzelLibraryTestComponent Fixture;
	// The same notify objects are used again. Their counters are still 0 from the calls without a
	// mesh, so exactly 1 is expected after one call each.
	ForceState->NotifyBegin(Fixture.Component, nullptr, 1.0f, Event);
	ForceState->NotifyEnd(Fixture.Component, nullptr, Event);
	// This tick comes without a begin for the component, and the base handler is still expected to
	// run.
	AlphaState->NotifyTick(Fixture.Component, nullptr, 0.1f, Event);
	TestTrue(TEXT("base handlers with a mesh"),
		FStandInAnimNotifyCalls::GetNumBaseBeginCalls(*ForceState) == 1
			&& FStandInAnimNotifyCalls::GetNumBaseEndCalls(*ForceState) == 1
			&& FStandInAnimNotifyCalls::GetNumBaseTickCalls(*AlphaState) == 1);
	return true;
}

#endif
