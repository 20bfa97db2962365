/*
 * Drives the live camera component by hand in a small world and checks the values it computes as
 * well as the camera and pivot it moves. A test builds a rig, calls Start so that BeginPlay looks
 * up the camera and the pivot, then writes fields or sends input and advances time through the
 * rig's Tick. Smoothed input needs many ticks before the final value can be compared. For the
 * spring itself the expected numbers come from a second implementation in this file, so they do
 * not depend on the component's own code.
 */
#include "Y_livecam.h"
#include "VandelTestEnvironment.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/AutomationTest.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LiveCamTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// One tick of this length is integrated in a single sub-step, as the sub-step test shows.
	constexpr float Frame = 1.f / 60.f;

	/** An actor in a world of its own with a root, the "Billboard" pivot, a cine camera under it, a body mesh and the live camera. */
	class FLiveCamRig
	{
	public:
		explicit FLiveCamRig(bool bWithCineCamera = true)
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			Actor = World->SpawnActor<AActor>();
			USceneComponent* Root = NewObject<USceneComponent>(Actor, TEXT("Root"));
			Actor->SetRootComponent(Root);
			// The name matters: the component is expected to pick up the owner's "Billboard" as
			// its pivot. Root stays at the origin without rotation, so the pivot's relative and
			// world transforms agree.
			Pivot = NewObject<USceneComponent>(Actor, TEXT("Billboard"));
			Pivot->SetupAttachment(Root);
			if (bWithCineCamera)
			{
				Camera = NewObject<UCineCameraComponent>(Actor, TEXT("Camera"));
				Camera->SetupAttachment(Pivot);
			}
			Body = NewObject<USkeletalMeshComponent>(Actor, TEXT("Body"));
			LiveCam = NewObject<UY_livecam>(Actor, TEXT("LiveCam"));
			// Comes last, when all components exist and are attached, so that one call registers
			// the whole rig.
			Actor->RegisterAllComponents();
		}

		~FLiveCamRig() { World->DestroyWorld(false); }

		// The destructor destroys the world, so a copied rig would destroy the same world a second
		// time.
		FLiveCamRig(const FLiveCamRig&) = delete;
		FLiveCamRig& operator=(const FLiveCamRig&) = delete;

		// Starts play with the body tracked.
		UY_livecam& Start()
		{
			// The body is set before BeginPlay because tracked meshes are not looked up there.
			// BeginPlay is called directly, since this world is never told to begin play.
			LiveCam->TrackBody = Body;
			LiveCam->BeginPlay();
			return *LiveCam;
		}

		void Tick(float DeltaTime, int32 Count = 1)
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				// Nothing else advances this world's clock. It moves before the component ticks,
				// so the automatic movements, which read the world time, see the time at the end
				// of the tick.
				World->TimeSeconds += DeltaTime;
				LiveCam->TickComponent(DeltaTime, LEVELTICK_All, &LiveCam->PrimaryComponentTick);
			}
		}

		UWorld* World = nullptr;
		AActor* Actor = nullptr;
		USceneComponent* Pivot = nullptr;
		UCineCameraComponent* Camera = nullptr;
		USkeletalMeshComponent* Body = nullptr;
		UY_livecam* LiveCam = nullptr;
	};

	// The backward-Euler spring step the camera integrates with, as the tests state it.
	void ReferenceStep(float& Value, float& Velocity, float Target, float Omega, float Zeta, float Step)
	{
		// The new velocity is solved from the spring force at the end of the step, which is why
		// the damping and stiffness terms stand in the divisor. That divisor is at least 1 for
		// non-negative settings, so a long step cannot blow up. Example: from rest towards 7 with
		// Omega 14, Zeta 2.5 and a step of 1/60 s, the velocity becomes 22.87 / 2.221 = 10.3 and
		// the value 0.17.
		Velocity = (Velocity + Step * Omega * Omega * (Target - Value))
			/ (1.f + 2.f * Zeta * Omega * Step + Omega * Omega * Step * Step);
		// Uses the velocity just computed, not the one before the step; with the old velocity the
		// method would lose its stability.
		Value += Velocity * Step;
	}

	// Gives the yaw after one tick that starts at rest at 0, cut into equal sub-steps. 14 and 2.5
	// are the speed and damping the component has when a test leaves them alone, so this fits only
	// rigs with those two settings untouched.
	float ReferenceYaw(float Target, float DeltaTime, int32 SubSteps)
	{
		float Value = 0.f;
		float Velocity = 0.f;
		for (int32 Index = 0; Index < SubSteps; ++Index)
		{
			ReferenceStep(Value, Velocity, Target, 14.f, 2.5f, DeltaTime / SubSteps);
		}
		return Value;
	}

	/** The path of Yaw over a number of ticks after the target moved by Target degrees. */
	struct FYawRun
	{
		float Min = 0.f;
		float Max = 0.f;
		float Last = 0.f;
		bool bMonotonic = true;
		bool bFinite = true;
	};

	// Expects a started rig at yaw 0 with smoothing on, and a positive target, because bMonotonic
	// only accepts a rising yaw. Min and Max begin at 0 and so include the starting position.
	FYawRun RunToTarget(FLiveCamRig& Rig, float Target, float DeltaTime, int32 Ticks)
	{
		UY_livecam& Cam = *Rig.LiveCam;
		// With a sensitivity of 1 the input equals the target in degrees.
		Cam.YawSensitivity = 1.f;
		Cam.InputView(Target, 0.f);
		FYawRun Run;
		for (int32 Index = 0; Index < Ticks; ++Index)
		{
			const float Before = Cam.Yaw;
			Rig.Tick(DeltaTime);
			Run.bFinite &= FMath::IsFinite(Cam.Yaw);
			Run.bMonotonic &= Cam.Yaw >= Before;
			Run.Min = FMath::Min(Run.Min, Cam.Yaw);
			Run.Max = FMath::Max(Run.Max, Cam.Yaw);
		}
		Run.Last = Cam.Yaw;
		return Run;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamDeltaInputTest, "Vandel.LiveCam.DeltaInputReachesItsTargetAndStops",
	LiveCamTestFlags)

bool FVandelLiveCamDeltaInputTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	// The inputs arrive before any tick and must add up: 10 times 1 at 0.7 degrees gives a target
	// of 7, not 0.7.
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Cam.InputView(1.f, 0.f);
	}
	Rig.Tick(Frame);
	TestTrue(TEXT("the camera starts to turn"), Cam.Yaw > 0.f && Cam.Yaw < 7.f);
	TestEqual(TEXT("the pivot follows the yaw"), Rig.Pivot->GetRelativeRotation().Yaw, double(Cam.Yaw), 1e-4);
	float Previous = Cam.Yaw;
	bool bMonotonic = true;
	// 300 frames are five seconds. The slower part of the default spring decays at about 2.9 per
	// second, so the remaining distance is tiny by then and the yaw can settle exactly on 7.
	for (int32 Index = 0; Index < 300; ++Index)
	{
		Rig.Tick(Frame);
		bMonotonic &= Cam.Yaw >= Previous && Cam.Yaw <= 7.f;
		Previous = Cam.Yaw;
	}
	TestTrue(TEXT("overdamped by default: it approaches without overshoot"), bMonotonic);
	TestEqual(TEXT("ten pixels at 0.7 degrees each, snapped once settled"), Cam.Yaw, 7.f);
	TestEqual(TEXT("pitch untouched"), Cam.Pitch, 0.f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamStableTest,
	"Vandel.LiveCam.SmoothingStaysStableForEverySettingAndFrameTime", LiveCamTestFlags)

bool FVandelLiveCamStableTest::RunTest(const FString& Parameters)
{
	const float Speeds[] = {0.1f, 14.f, 30.f, 100.f, 1000.f};
	// 0.1 and 3 are the ends of the range the editor allows for the damping; values below 1 swing
	// past the target, 1 and above do not.
	const float Dampings[] = {0.1f, 0.6f, 1.f, 2.5f, 3.f};
	const float FrameTimes[] = {1.f / 240.f, Frame, 0.25f, 0.5f, 2.f};
	for (const float Speed : Speeds)
	{
		for (const float Damping : Dampings)
		{
			for (const float DeltaTime : FrameTimes)
			{
				// A new rig for each combination, so no yaw or velocity is carried over from the
				// previous one.
				FLiveCamRig Rig;
				UY_livecam& Cam = Rig.Start();
				Cam.InputSmoothSpeed = Speed;
				Cam.InputDampingRatio = Damping;
				// Covers a minute of simulated time whatever the frame time: 30 ticks of 2 s, or
				// about 14400 ticks of 1/240 s.
				const int32 Ticks = FMath::CeilToInt(60.f / DeltaTime);
				const FYawRun Run = RunToTarget(Rig, 7.f, DeltaTime, Ticks);
				const FString Case =
					FString::Printf(TEXT("speed %g, damping %g, frame %g s"), Speed, Damping, DeltaTime);
				TestTrue(Case + TEXT(": finite"), Run.bFinite);
				// Start and target are 7 apart, so a swing that never grows stays within 7 on
				// either side of the target, from 0 up to 14; the lower bound leaves another 7
				// below the start.
				TestTrue(Case + TEXT(": bounded by the distance to the target"), Run.Min >= -7.f && Run.Max <= 14.f);
				if (Damping >= 1.f)
				{
					TestTrue(Case + TEXT(": no overshoot when at least critically damped"),
						Run.bMonotonic && Run.Max <= 7.f);
				}
				// The slowest setting is left out because a minute is not enough for it: at speed
				// 0.1 and damping 3 about a third of the distance still remains.
				if (Speed >= 14.f)
				{
					TestEqual(Case + TEXT(": settled on the target"), Run.Last, 7.f);
				}
			}
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamUnderdampedTest, "Vandel.LiveCam.UnderdampedSpringOvershootsAndSettles",
	LiveCamTestFlags)

bool FVandelLiveCamUnderdampedTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	Cam.InputDampingRatio = 0.4f;
	const FYawRun Run = RunToTarget(Rig, 7.f, Frame, 600);
	// An ideal spring with ratio 0.4 would peak about a quarter past the target, near 8.8.
	// Backward Euler adds some damping of its own, so the limit of 7.5 asks for a clear overshoot
	// and not for that exact peak.
	TestTrue(TEXT("drifts past the target"), Run.Max > 7.5f);
	TestEqual(TEXT("and settles on it"), Run.Last, 7.f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamSubStepsTest,
	"Vandel.LiveCam.LongTicksAreIntegratedInAtMostEightSubSteps", LiveCamTestFlags)

bool FVandelLiveCamSubStepsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		float DeltaTime;
		int32 SubSteps;
	};
	// The counts fit one sub-step for each started sixtieth of a second, with a cap of 8. A tick
	// of 0.1 s takes 6; one of 0.5 s would take 30 but is cut to 8 steps of 0.0625 s.
	const FCase Cases[] = {{0.5f, 8}, {2.f, 8}, {0.01f, 1}, {Frame, 1}, {0.05f, 3}, {0.1f, 6}};
	for (const FCase& Case : Cases)
	{
		FLiveCamRig Rig;
		UY_livecam& Cam = Rig.Start();
		Cam.YawSensitivity = 1.f;
		Cam.InputView(7.f, 0.f);
		Rig.Tick(Case.DeltaTime);
		const FString What = FString::Printf(TEXT("a tick of %g s"), Case.DeltaTime);
		TestEqual(What + FString::Printf(TEXT(" is %d sub-steps"), Case.SubSteps), Cam.Yaw,
			ReferenceYaw(7.f, Case.DeltaTime, Case.SubSteps), 1e-4f);
		// Shows that the comparison above can tell neighbouring counts apart; otherwise a wrong
		// number of sub-steps could pass unnoticed.
		TestNotEqual(What + TEXT(" is not one more sub-step"), Cam.Yaw,
			ReferenceYaw(7.f, Case.DeltaTime, Case.SubSteps + 1));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamAxisTest, "Vandel.LiveCam.AxisRequestsLastOneTick", LiveCamTestFlags)

bool FVandelLiveCamAxisTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	Cam.ViewInputMode = ECamInputMode::Axis;
	for (int32 Index = 0; Index < 60; ++Index)
	{
		Cam.InputView(1.f, 1.f);
		Rig.Tick(Frame);
	}
	TestTrue(TEXT("with the default top speed 0 the view does not turn"), Cam.Yaw == 0.f && Cam.Pitch == 0.f);

	Cam.MaxYawSpeed = 90.f;
	Cam.InputView(1.f, 0.f);
	// The request is worth 90 degrees per second for 0.1 s, that is 9 degrees. The 600 frames
	// after it let the spring settle, and they would add another 900 degrees if the request stayed
	// in force.
	Rig.Tick(0.1f);
	Rig.Tick(Frame, 600);
	TestEqual(TEXT("one request adds one tick's worth and then stops"), Cam.Yaw, 9.f, 1e-3f);

	Cam.MoveInputMode = ECamInputMode::Axis;
	Cam.MaxMoveSpeed = 100.f;
	// Panning runs against the input: 1 at speed 100 for 0.1 s gives -10, and -0.5 gives +5.
	Cam.InputMove(1.f, -0.5f);
	Rig.Tick(0.1f);
	Rig.Tick(Frame, 600);
	TestEqual(TEXT("pan X against the axis"), Cam.LocationX, -10.f, 1e-3f);
	TestEqual(TEXT("pan Y against the axis"), Cam.LocationY, 5.f, 1e-3f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamArmTest, "Vandel.LiveCam.WheelMovesTheArmWithinItsLimits",
	LiveCamTestFlags)

bool FVandelLiveCamArmTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	Cam.bEnableInputSmoothing = false;
	Cam.AutoUseBools[1] = true;
	Cam.InputCamArm(true);
	TestFalse(TEXT("the wheel turns the arm oscillation off"), Cam.AutoUseBools[1]);
	// The arm travels through the spring even with smoothing off, so the new length is reached
	// only after ticking. It starts at 300 and one wheel step adds 25.
	Rig.Tick(Frame, 600);
	TestEqual(TEXT("one step longer, also with smoothing off"), Cam.CamArmLength, 325.f);
	TestEqual(TEXT("the camera sits at the arm's end"), Rig.Camera->GetRelativeLocation().X, -325., 0.02);

	// A step larger than the whole range drives the target into the limit from either side: the
	// first step up ends at 10000, and the steps down end at 50.
	Cam.WheelArmStep = 20000.f;
	Cam.InputCamArm(true);
	Rig.Tick(Frame, 600);
	// Near 10000 a float moves in steps of about 0.001, so the last hundredth may stay short of the target.
	TestEqual(TEXT("at most 10000"), Cam.CamArmLength, 10000.f, 0.01f);
	Cam.InputCamArm(false);
	Cam.InputCamArm(false);
	Rig.Tick(Frame, 600);
	TestEqual(TEXT("at least 50"), Cam.CamArmLength, 50.f);

	FLiveCamRig Bare(false);
	// Has to be registered before Start, because BeginPlay logs the message. The count of 1 also
	// fails the test if the message is missing or repeated.
	AddExpectedError(TEXT("No CineCameraComponent found. AutoFocus disabled."), EAutomationExpectedErrorFlags::Contains,
		1);
	UY_livecam& NoCamera = Bare.Start();
	NoCamera.AutoUseBools[1] = true;
	NoCamera.InputCamArm(true);
	TestTrue(TEXT("without a cine camera the wheel leaves the oscillation on"), NoCamera.AutoUseBools[1]);
	// Turned off by hand, since a running oscillation would write the arm length itself and hide
	// whether the wheel had changed it.
	NoCamera.AutoUseBools[1] = false;
	Bare.Tick(Frame, 60);
	TestEqual(TEXT("and the arm alone"), NoCamera.CamArmLength, 300.f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamMoveTest, "Vandel.LiveCam.PanWithoutSmoothingMovesTwiceTheAxis",
	LiveCamTestFlags)

bool FVandelLiveCamMoveTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	Cam.bEnableInputSmoothing = false;
	// Set to 9 to show that the unsmoothed path ignores it: an input of 3 gives -6, twice the
	// input with its sign turned, and not a multiple of 9.
	Cam.MoveSensitivity = 9.f;
	Rig.Camera->SetRelativeLocation(FVector(-300., 1., 1.));
	Cam.InputMove(3.f, -1.f);
	TestEqual(TEXT("LocationX"), Cam.LocationX, -6.f);
	TestEqual(TEXT("LocationY"), Cam.LocationY, 2.f);
	// LocationX moves the camera along its relative Y and LocationY along its relative Z, added to
	// where the camera already stood: 1 - 6 = -5 and 1 + 2 = 3. The arm axis X stays as it was.
	TestEqual(TEXT("the camera moves by the same amount"), Rig.Camera->GetRelativeLocation(), FVector(-300., -5., 3.));

	Cam.InputView(4.f, -2.f);
	// The default sensitivity of 0.7 is not applied here either, or the yaw would be 2.8.
	TestTrue(TEXT("view input without smoothing turns at once"), Cam.Yaw == 4.f && Cam.Pitch == -2.f);
	TestEqual(TEXT("and places the pivot"), Rig.Pivot->GetRelativeRotation(), FRotator(-2., 4., 0.));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamPresetTest, "Vandel.LiveCam.PresetsBlendAndCut", LiveCamTestFlags)

bool FVandelLiveCamPresetTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	Cam.InputView(10.f, 0.f);
	FYcam Preset;
	Preset.LocationX = 10.f;
	Preset.LocationY = 20.f;
	Preset.CamArmLength = 400.f;
	Preset.FocalLength = 50.f;
	Preset.Yaw = 30.f;
	Preset.Pitch = -10.f;
	Preset.Roll = 5.f;
	Preset.ForceOffset = 7.f;
	const FVector CameraBefore = Rig.Camera->GetRelativeLocation();
	Cam.SetCurryTemp(Preset);
	TestTrue(TEXT("fixing the blend's ends moves nothing"),
		Cam.Yaw == 0.f && Rig.Camera->GetRelativeLocation() == CameraBefore);
	Rig.Tick(Frame, 600);
	TestEqual(TEXT("and leaves the input phase running"), Cam.Yaw, 7.f);

	// Fixes the ends again now that the yaw has settled at 7. The halfway yaw is then (7 + 30) / 2
	// = 18.5, where a start of 0 would give 15. The other values start from their defaults, for
	// example an arm of 300 and a focal length of 35.
	Cam.SetCurryTemp(Preset);
	Cam.CustomCam(0.5f);
	TestEqual(TEXT("alpha"), Cam.Alpha, 0.5f);
	TestEqual(TEXT("halfway yaw"), Cam.Yaw, 18.5f);
	TestEqual(TEXT("halfway arm"), Cam.CamArmLength, 350.f);
	// The arm length goes negative into X, because the camera sits behind the pivot, while
	// LocationX and LocationY become Y and Z.
	TestEqual(TEXT("the camera placed"), Rig.Camera->GetRelativeLocation(), FVector(-350., 5., 10.));
	TestEqual(TEXT("the pivot turned"), Rig.Pivot->GetRelativeRotation(), FRotator(-5., 18.5, 2.5));
	TestEqual(TEXT("focal length"), Rig.Camera->CurrentFocalLength, 42.5f);
	TestEqual(TEXT("focus offset"), Rig.Camera->FocusSettings.FocusOffset, 3.5f);
	// A spring still holding its old target of 7 would pull the yaw away from 18.5 during these
	// frames.
	Rig.Tick(Frame, 60);
	TestEqual(TEXT("the blend ended the input phase"), Cam.Yaw, 18.5f);

	Cam.AutoUseBools[0] = true;
	// A value that is neither end of the blend, so any write to the yaw would show.
	Cam.Yaw = 3.f;
	Cam.CustomCam(1.f);
	TestEqual(TEXT("an oscillating yaw is left to the oscillation"), Cam.Yaw, 3.f);
	TestEqual(TEXT("the rest is blended"), Cam.Pitch, -10.f);

	Cam.AutoUseBools[0] = false;
	Cam.CustomCamCut(1.f, 2.f, 250.f, 24.f, 45.f, 5.f, 0.f, 1.f);
	TestTrue(TEXT("a cut sets the values"),
		Cam.LocationX == 1.f && Cam.LocationY == 2.f && Cam.CamArmLength == 250.f && Cam.Yaw == 45.f);
	// The 1 comes from the CustomCam call before; the cut takes no alpha and leaves it alone.
	TestEqual(TEXT("a cut keeps alpha"), Cam.Alpha, 1.f);
	TestEqual(TEXT("a cut places the camera"), Rig.Camera->GetRelativeLocation(), FVector(-250., 1., 2.));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamPivotTest, "Vandel.LiveCam.PivotFollowsTheTrackedSocket",
	LiveCamTestFlags)

bool FVandelLiveCamPivotTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	Cam.TrackBody = nullptr;
	Rig.Tick(Frame);
	TestEqual(TEXT("without a tracked body the pivot stands at 120"), Rig.Pivot->GetComponentLocation(),
		FVector(0., 0., 120.));

	Cam.TrackBody = Rig.Body;
	Cam.MaxRadius = 50.f;
	// 0.1 s times 1000 is far above 1, so the pivot reaches its target within one tick and the
	// radius limit can be checked without interpolation in the way.
	Cam.InterpSpeed = 1000.f;
	Rig.Pivot->SetWorldLocation(FVector::ZeroVector);
	// The rig's body has no mesh asset, so the socket's position is the component's own. The
	// height of -15 cancels the offset added above the socket, which puts the target at height 0.
	Rig.Body->SetWorldLocation(FVector(200., 0., -15.));
	Rig.Tick(0.1f);
	TestEqual(TEXT("the target lies at most 50 from the pivot"), Rig.Pivot->GetComponentLocation(),
		FVector(50., 0., 0.));
	// The limit is measured from where the pivot stands now, so a body 200 away is approached in
	// strides of 50.
	Rig.Tick(0.1f);
	TestEqual(TEXT("every tick"), Rig.Pivot->GetComponentLocation(), FVector(100., 0., 0.));
	Cam.MaxRadius = 0.f;
	Rig.Tick(0.1f);
	TestEqual(TEXT("radius 0 means no limit; the offset is added above the socket"), Rig.Pivot->GetComponentLocation(),
		FVector(200., 0., 0.));

	Cam.InterpSpeed = 5.f;
	Rig.Body->SetWorldLocation(FVector(200., 100., -15.));
	// 0.1 s times 5 is 0.5, so the pivot covers half of the 100 units.
	Rig.Tick(0.1f);
	TestEqual(TEXT("interpolated by DeltaTime times the speed"), Rig.Pivot->GetComponentLocation(),
		FVector(200., 50., 0.));

	Cam.bUseForward = true;
	Rig.Body->SetWorldRotation(FRotator(0., 30., 0.));
	Cam.Yaw = 10.f;
	// Called directly, without a tick. The yaw is the sum of the camera's 10, the body's 30 and
	// the fixed 90.
	Cam.SetRotation();
	TestEqual(TEXT("with the forward rotation the body's yaw + 90 is added"), Rig.Pivot->GetRelativeRotation().Yaw,
		130., 1e-3);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamBeginPlayTest, "Vandel.LiveCam.BeginPlayFindsTheCameraAndThePivot",
	LiveCamTestFlags)

bool FVandelLiveCamBeginPlayTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	// The capture has to exist before Start, because the camera is announced during BeginPlay.
	FVandelLogCapture FoundLog;
	UY_livecam& Cam = Rig.Start();
	TestTrue(TEXT("the owner's cine camera"), Cam.CineCam == Rig.Camera);
	TestTrue(TEXT("the owner's Billboard"), Cam.Billboard == Rig.Pivot);
	TestTrue(TEXT("tracked meshes are never found"), Cam.TrackHead == nullptr);
	TestTrue(TEXT("a camera it found is announced"), FoundLog.Contains(TEXT("Auto-found CineCameraComponent: Camera")));

	FLiveCamRig Given;
	Given.LiveCam->CineCam = Given.Camera;
	FVandelLogCapture GivenLog;
	Given.Start();
	TestFalse(TEXT("a camera given beforehand is not announced as found"), GivenLog.Contains(TEXT("Auto-found")));

	FLiveCamRig Bare(false);
	AddExpectedError(TEXT("No CineCameraComponent found. AutoFocus disabled."), EAutomationExpectedErrorFlags::Contains,
		1);
	UY_livecam& NoCamera = Bare.Start();
	// None of these calls may need a camera. The cut also sets an arm of 3, below the wheel's
	// minimum of 50, and the length remains 3 through the following ticks.
	NoCamera.SetMove();
	NoCamera.SetFL();
	NoCamera.SetFocusOffset();
	NoCamera.SetFilm(36.f, 24.f);
	NoCamera.CustomCamCut(1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f);
	Bare.Tick(Frame, 10);
	TestTrue(TEXT("without a camera the parameters are still written"),
		NoCamera.CamArmLength == 3.f && NoCamera.FocalLength == 4.f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamOscillationTest, "Vandel.LiveCam.AutoMovementsFollowTheWorldClock",
	LiveCamTestFlags)

bool FVandelLiveCamOscillationTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	// Entry 0 switches the yaw oscillation and entry 1 that of the arm; all five entries are given
	// because the array has a fixed size.
	Cam.AutoUseBools = {true, true, false, false, false};
	struct FCase
	{
		double Time;
		float Yaw;
		float Arm;
	};
	// Both follow a sine with a period of 3 s around the middle of their range. The yaw runs from
	// -30 to 30; the arm, from 300 to 800, swings 250 around 550. A quarter period, 0.75 s, gives
	// the upper end and 2.25 s the lower.
	const FCase Cases[] = {{0., 0.f, 550.f}, {0.75, 30.f, 800.f}, {1.5, 0.f, 550.f}, {2.25, -30.f, 300.f}};
	for (const FCase& Case : Cases)
	{
		Rig.World->TimeSeconds = Case.Time;
		// A tick of zero length runs the component without moving the clock away from the time
		// just set.
		Rig.Tick(0.f);
		const FString What = FString::Printf(TEXT("at %g s"), Case.Time);
		TestEqual(What + TEXT(": yaw"), Cam.Yaw, Case.Yaw, 1e-3f);
		TestEqual(What + TEXT(": arm"), Cam.CamArmLength, Case.Arm, 1e-2f);
		TestEqual(What + TEXT(": the pivot turned"), Rig.Pivot->GetRelativeRotation().Yaw, double(Case.Yaw), 1e-3);
		TestEqual(What + TEXT(": the camera moved"), Rig.Camera->GetRelativeLocation().X, -double(Case.Arm), 1e-2);
	}
	// Dividing the time by this period would give no finite angle, so the component has to treat
	// zero separately and still stay within the range.
	Cam.AutoTimes[0] = 0.f;
	Rig.Tick(Frame);
	TestTrue(TEXT("a zero period stays finite"), FMath::IsFinite(Cam.Yaw) && Cam.Yaw >= -30.f && Cam.Yaw <= 30.f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamFocusTest, "Vandel.LiveCam.ManualFocusFollowsTheHead", LiveCamTestFlags)

bool FVandelLiveCamFocusTest::RunTest(const FString& Parameters)
{
	FLiveCamRig Rig;
	UY_livecam& Cam = Rig.Start();
	USkeletalMeshComponent* Head = NewObject<USkeletalMeshComponent>(Rig.Actor, TEXT("Head"));
	Head->SetWorldLocation(FVector(300., 400., 120.));
	Cam.TrackHead = Head;
	Rig.Tick(Frame);
	// Computed from the positions after the tick, because that tick also moves the pivot and with
	// it the camera.
	const float Expected =
		static_cast<float>(FVector::Dist(Rig.Camera->GetComponentLocation(), Head->GetComponentLocation()));
	TestEqual(TEXT("focus distance from the camera to the head"), Rig.Camera->FocusSettings.ManualFocusDistance,
		Expected, 1e-2f);

	Rig.Camera->FocusSettings.FocusMethod = ECameraFocusMethod::Tracking;
	// The head moves far away, so a distance that was updated after all would differ clearly from
	// the expected one.
	Head->SetWorldLocation(FVector(0., 0., 5000.));
	Rig.Tick(Frame);
	TestEqual(TEXT("other focus methods are left alone"), Rig.Camera->FocusSettings.ManualFocusDistance, Expected,
		1e-2f);

	Rig.Camera->FocusSettings.FocusMethod = ECameraFocusMethod::Manual;
	Cam.bEnableAutoFocus = false;
	// The head is still at 5000 and the method is manual again, so only the switch keeps the old
	// distance in place.
	Rig.Tick(Frame);
	TestEqual(TEXT("auto focus off"), Rig.Camera->FocusSettings.ManualFocusDistance, Expected, 1e-2f);

	// A value SetFilm takes no argument for; it would be lost if the whole filmback were replaced
	// by a new one.
	Rig.Camera->Filmback.SensorHorizontalOffset = 1.5f;
	Cam.SetFilm(36.f, 24.f);
	TestTrue(TEXT("the filmback's size is replaced"),
		Rig.Camera->Filmback.SensorWidth == 36.f && Rig.Camera->Filmback.SensorHeight == 24.f);
	TestEqual(TEXT("its other values are kept"), Rig.Camera->Filmback.SensorHorizontalOffset, 1.5f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLiveCamDefaultsTest, "Vandel.LiveCam.DefaultsAndEditorLimits", LiveCamTestFlags)

bool FVandelLiveCamDefaultsTest::RunTest(const FString& Parameters)
{
	// Reads the class default object, so no rig or world is needed.
	const UY_livecam* Defaults = GetDefault<UY_livecam>();
	TestEqual(TEXT("auto switches"), Defaults->AutoUseBools, TArray<bool>({false, false, false, false, false}));
	TestEqual(TEXT("auto periods"), Defaults->AutoTimes, TArray<float>({3.f, 3.f, 3.f, 3.f, 3.f}));
	TestTrue(TEXT("auto ranges"),
		Defaults->AutoRanges
			== TArray<FVector2D>({FVector2D(-30., 30.), FVector2D(300., 800.), FVector2D(-10., 10.),
				FVector2D(-100., 100.), FVector2D(-100., 100.)}));
	TestTrue(TEXT("ticks every frame"), Defaults->PrimaryComponentTick.bCanEverTick);
	TestTrue(TEXT("sockets"),
		Defaults->SocketName == FName(TEXT("hip")) && Defaults->FocusSocketName == FName(TEXT("FACIAL_C_NoseUpper")));

	// The metadata exists only in editor builds. The clamp limits bind what is typed in the
	// details panel, not values set from code.
	UClass* Class = UY_livecam::StaticClass();
	TestEqual(TEXT("class group"), Class->GetMetaData(TEXT("ClassGroup")), FString(TEXT("Custom")));
	TestTrue(TEXT("spawnable from Blueprints"), Class->HasMetaData(TEXT("BlueprintSpawnableComponent")));
	const FProperty* Damping = FindFProperty<FProperty>(Class, TEXT("InputDampingRatio"));
	TestEqual(TEXT("damping limits"),
		Damping->GetMetaData(TEXT("ClampMin")) + TEXT("..") + Damping->GetMetaData(TEXT("ClampMax")),
		FString(TEXT("0.1..3.0")));
	TestEqual(TEXT("edited only with smoothing on"), Damping->GetMetaData(TEXT("EditCondition")),
		FString(TEXT("bEnableInputSmoothing")));
	TestTrue(TEXT("fixed-size auto arrays"),
		FindFProperty<FProperty>(Class, TEXT("AutoRanges"))->HasAnyPropertyFlags(CPF_EditFixedSize));
	TestEqual(TEXT("forward display name"),
		FindFProperty<FProperty>(Class, TEXT("bUseForward"))->GetMetaData(TEXT("DisplayName")),
		FString(TEXT("使用向前")));
	return true;
}

#endif
