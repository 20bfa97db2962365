/*
 * Drives a camera rig from input, presets and timed sine motions. These write to a shared set of
 * parameters, which SetRotation and SetMove turn into relative transforms: rotation on Billboard,
 * offset on CineCam. Smoothed input moves only the Target values, and the tick springs the
 * parameters towards them. Each tick first moves Billboard after the tracked socket, then updates
 * focus, runs the enabled sine motions and last the smoothing. Code that sets parameters directly
 * must reset the targets too, as ApplyPreset does through StopInput, or an active spring pulls
 * them back.
 */
#include "Y_livecam.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace
{
	// These values index AutoUseBools, AutoTimes, AutoRanges and the AutoFunctions table in
	// TickComponent, so a new entry needs its place in all four.
	enum EAutoParam : int32
	{
		AutoParamYaw = 0,
		AutoParamCamArmLength = 1,
		AutoParamRoll = 2,
		AutoParamLocationY = 3,
		AutoParamLocationX = 4,
		AutoParamCount = 5,
	};

	// One tolerance serves degrees, distances and their speeds per second alike.
	constexpr float SettleTolerance = 0.01f;
	constexpr int32 MaxSubSteps = 8;
	constexpr float MinArmLength = 50.f;
	constexpr float MaxArmLength = 10000.f;

	/**
	 * One backward-Euler step of the damped spring pulling Value towards Target. Unlike the explicit step it stays
	 * stable for every stiffness, damping ratio and step length, so a long frame or a stiff spring cannot throw the
	 * camera off; for small steps the two agree closely.
	 */
	void StepSpring(float& Value, float& Velocity, float Target, float Omega, float Zeta, float Step)
	{
		// Solving the step for the new velocity gives the division below. With Value 0, Velocity
		// 0, Target 10, Omega 10, Zeta 1 and Step 0.1, the velocity becomes 100 / (1 + 2 + 1) = 25
		// and Value 2.5. The velocity must be updated first, since Value moves by the new one.
		const float Stiffness = Omega * Omega;
		Velocity = (Velocity + Step * Stiffness * (Target - Value))
			/ (1.f + 2.f * Zeta * Omega * Step + Stiffness * Step * Step);
		Value += Velocity * Step;
	}

	// True while the motion is visible; otherwise the values snap to their targets and stop.
	bool KeepMoving(float Value, float Velocity, float Target)
	{
		// Both tests are needed: a spring that overshoots passes its target at speed, and a spring
		// just set off is still slow but far away.
		return FMath::Abs(Velocity) > SettleTolerance || FMath::Abs(Value - Target) > SettleTolerance;
	}

	void Settle(float& Value, float& Velocity, float Target)
	{
		Value = Target;
		Velocity = 0.f;
	}
}

UY_livecam::UY_livecam()
{
	PrimaryComponentTick.bCanEverTick = true;
	AutoUseBools.Init(false, AutoParamCount);
	AutoTimes.Init(3.f, AutoParamCount);
	// In EAutoParam order: yaw, arm length, roll, LocationY, LocationX. X is the low end and Y the
	// high end of each swing.
	AutoRanges = {FVector2D(-30., 30.), FVector2D(300., 800.), FVector2D(-10., 10.), FVector2D(-100., 100.),
		FVector2D(-100., 100.)};
}

void UY_livecam::BeginPlay()
{
	Super::BeginPlay();
	const AActor* Owner = GetOwner();
	// A camera set beforehand is used as it is, without a word.
	if (!CineCam)
	{
		CineCam = Owner ? Owner->FindComponentByClass<UCineCameraComponent>() : nullptr;
		if (CineCam)
		{
			UE_LOG(LogTemp, Log, TEXT("Auto-found CineCameraComponent: %s"), *CineCam->GetName());
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("No CineCameraComponent found. AutoFocus disabled."));
		}
	}
	if (Billboard || !Owner)
	{
		return;
	}
	for (UActorComponent* Component : Owner->GetComponents())
	{
		// FString's == ignores case, so "billboard" matches too. The search ends at the first
		// match even if it is no scene component, and Billboard then stays null.
		if (Component && Component->GetName() == TEXT("Billboard"))
		{
			Billboard = Cast<USceneComponent>(Component);
			break;
		}
	}
}

void UY_livecam::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);

	if (IsValid(Billboard))
	{
		if (!IsValid(TrackBody))
		{
			// With no body to follow, the pivot is parked at a fixed world position.
			Billboard->SetWorldLocation(FVector(0., 0., 120.));
		}
		else
		{
			const FVector Current = Billboard->GetComponentLocation();
			const FVector Socket = TrackBody->GetSocketLocation(SocketName) + FVector(0., 0., TrackOffsetZ);
			// The radius is measured from the pivot's present position, so it limits how far ahead
			// the pivot may aim in one tick. With the socket 500 away, MaxRadius 100, InterpSpeed
			// 5 and a 0.02 s tick, the aim is 100 away and the pivot moves 100 * 0.1 = 10.
			const FVector Target = LimitSphere(Socket, Current, MaxRadius);
			Billboard->SetWorldLocation(FMath::VInterpTo(Current, Target, DeltaTime, InterpSpeed), false, nullptr,
				ETeleportType::None);
		}
	}

	// The distance is written only under manual focus, so another focus method chosen on the
	// camera is left alone.
	if (bEnableAutoFocus && IsValid(CineCam) && CineCam->FocusSettings.FocusMethod == ECameraFocusMethod::Manual)
	{
		UpdateAutoFocus();
	}

	using FAutoFunction = void (UY_livecam::*)();
	// The order must follow EAutoParam, because the loop index both tests the switch and picks the
	// function.
	static constexpr FAutoFunction AutoFunctions[AutoParamCount] = {&UY_livecam::AutoYaw, &UY_livecam::AutoCamArm,
		&UY_livecam::AutoRoll, &UY_livecam::AutoLocationY, &UY_livecam::AutoLocationX};
	for (int32 Index = 0; Index < AutoParamCount; ++Index)
	{
		if (IsAutoEnabled(Index))
		{
			(this->*AutoFunctions[Index])();
		}
	}

	ApplyInputSmoothing(DeltaTime);
}

// Makes every current value its own target and clears speeds and axis requests, which leaves the
// springs at rest where the camera stands.
void UY_livecam::ResetInputState()
{
	TargetYaw = Yaw;
	TargetPitch = Pitch;
	TargetLocationX = LocationX;
	TargetLocationY = LocationY;
	TargetCamArmLength = CamArmLength;
	YawVelocity = PitchVelocity = LocationXVelocity = LocationYVelocity = CamArmVelocity = 0.f;
	ViewAxisYaw = ViewAxisPitch = MoveAxisX = MoveAxisY = 0.f;
}

void UY_livecam::BeginInputPhase()
{
	// Only the first input after a rest resets. Later calls have to keep the targets and speeds
	// gathered so far, or each one would halt the motion.
	if (!bInputActive)
	{
		ResetInputState();
		bInputActive = true;
	}
}

void UY_livecam::InputView(float InputYaw, float InputPitch)
{
	// Without smoothing the input is added as it is, with no sensitivity, and shown at once.
	if (!bEnableInputSmoothing)
	{
		Yaw += InputYaw;
		Pitch += InputPitch;
		SetRotation();
		return;
	}
	BeginInputPhase();
	if (ViewInputMode == ECamInputMode::Axis)
	{
		// Axis input is a rate, so the latest value replaces the earlier one and
		// ApplyInputSmoothing multiplies it by time. The other mode below treats input as a
		// distance and adds up every call.
		ViewAxisYaw = InputYaw;
		ViewAxisPitch = InputPitch;
		return;
	}
	TargetYaw += InputYaw * YawSensitivity;
	TargetPitch += InputPitch * PitchSensitivity;
}

void UY_livecam::InputMove(float AxisValueX, float AxisValueY)
{
	if (!bEnableInputSmoothing)
	{
		LocationX += -2.f * AxisValueX;
		LocationY += -2.f * AxisValueY;
		if (IsValid(CineCam))
		{
			// The offset matches the axes of SetMove: LocationX lies along the camera's relative Y
			// and LocationY along its relative Z. Adding to the present location leaves the
			// relative X untouched.
			CineCam->SetRelativeLocation(
				CineCam->GetRelativeLocation() + FVector(0., -2. * AxisValueX, -2. * AxisValueY));
		}
		return;
	}
	BeginInputPhase();
	if (MoveInputMode == ECamInputMode::Axis)
	{
		MoveAxisX = AxisValueX;
		MoveAxisY = AxisValueY;
		return;
	}
	TargetLocationX -= MoveSensitivity * AxisValueX;
	TargetLocationY -= MoveSensitivity * AxisValueY;
}

void UY_livecam::InputCamArm(bool bIsAdd)
{
	if (!IsValid(CineCam))
	{
		return;
	}
	// The automatic arm motion would overwrite the length every tick, so the wheel switches it
	// off.
	if (AutoUseBools.IsValidIndex(AutoParamCamArmLength))
	{
		AutoUseBools[AutoParamCamArmLength] = false;
	}
	if (!bInputActive)
	{
		TargetCamArmLength = CamArmLength;
		CamArmVelocity = 0.f;
		bInputActive = true;
	}
	const float Step = bIsAdd ? WheelArmStep : -WheelArmStep;
	// The target is clamped, not the current length, so extra wheel steps at a limit do not pile
	// up: from 70, a step of -50 stops at 50, and the next step outwards takes effect at once.
	TargetCamArmLength = FMath::Clamp(TargetCamArmLength + Step, MinArmLength, MaxArmLength);
}

// The reset also drops motion still under way: the parameters stay where the springs had brought
// them.
void UY_livecam::StopInput()
{
	ResetInputState();
	bInputActive = false;
}

void UY_livecam::ApplyInputSmoothing(float DeltaTime)
{
	if (!bInputActive || DeltaTime <= 0.f)
	{
		return;
	}
	// Splits long frames into steps of about 1/60 s: a 0.05 s frame gives 3 steps. From there the
	// count is capped, so a 0.5 s frame takes 8 steps of 0.0625 s.
	const int32 SubSteps = FMath::Clamp(FMath::CeilToInt(DeltaTime * 59.999996f), 1, MaxSubSteps);
	const float Step = DeltaTime / SubSteps;
	const float Omega = InputSmoothSpeed;
	const float Zeta = InputDampingRatio;
	for (int32 Index = 0; Index < SubSteps; ++Index)
	{
		// The target advances inside the loop, so the spring follows a moving target smoothly;
		// over the whole frame it moves by speed * axis * DeltaTime.
		if (ViewInputMode == ECamInputMode::Axis)
		{
			TargetYaw += MaxYawSpeed * ViewAxisYaw * Step;
			TargetPitch += MaxPitchSpeed * ViewAxisPitch * Step;
		}
		if (MoveInputMode == ECamInputMode::Axis)
		{
			TargetLocationY -= MaxMoveSpeed * MoveAxisY * Step;
			TargetLocationX -= MaxMoveSpeed * MoveAxisX * Step;
		}
		StepSpring(Yaw, YawVelocity, TargetYaw, Omega, Zeta, Step);
		StepSpring(Pitch, PitchVelocity, TargetPitch, Omega, Zeta, Step);
		StepSpring(LocationX, LocationXVelocity, TargetLocationX, Omega, Zeta, Step);
		StepSpring(LocationY, LocationYVelocity, TargetLocationY, Omega, Zeta, Step);
		StepSpring(CamArmLength, CamArmVelocity, TargetCamArmLength, Omega, Zeta, Step);
	}
	// An axis request lasts one tick: the caller repeats it every frame while the stick is held.
	ViewAxisYaw = ViewAxisPitch = MoveAxisX = MoveAxisY = 0.f;

	// Yaw and pitch share one rotation, so they settle only together, when both are at rest.
	if (KeepMoving(Yaw, YawVelocity, TargetYaw) || KeepMoving(Pitch, PitchVelocity, TargetPitch))
	{
		SetRotation();
	}
	else
	{
		Settle(Yaw, YawVelocity, TargetYaw);
		Settle(Pitch, PitchVelocity, TargetPitch);
	}
	if (KeepMoving(LocationX, LocationXVelocity, TargetLocationX)
		|| KeepMoving(LocationY, LocationYVelocity, TargetLocationY))
	{
		SetMove();
	}
	else
	{
		Settle(LocationX, LocationXVelocity, TargetLocationX);
		Settle(LocationY, LocationYVelocity, TargetLocationY);
	}
	if (KeepMoving(CamArmLength, CamArmVelocity, TargetCamArmLength))
	{
		SetMove();
	}
	else
	{
		Settle(CamArmLength, CamArmVelocity, TargetCamArmLength);
	}
}

UY_livecam::FCamValues UY_livecam::GetCurrentValues() const
{
	// The fields are filled by position and are all floats, so a changed order would compile and
	// silently swap values.
	return FCamValues{LocationX, LocationY, CamArmLength, FocalLength, Yaw, Pitch, Roll, ForceOffset};
}

// Starts a blend: remembers the present camera as the start and InCam as the end. It must run
// before CustomCam, which reads both.
void UY_livecam::SetCurryTemp(const FYcam& InCam)
{
	TempCam = GetCurrentValues();
	TargetCam = FCamValues{InCam.LocationX, InCam.LocationY, InCam.CamArmLength, InCam.FocalLength, InCam.Yaw,
		InCam.Pitch, InCam.Roll, InCam.ForceOffset};
}

void UY_livecam::CustomCam(float InAlpha)
{
	// Linear and not clamped: from 400 to 800, an alpha of 0.25 gives 500. Angles blend as plain
	// numbers too, so 170 to -170 passes through 0.
	const auto Blend = [InAlpha](float From, float To) { return From + (To - From) * InAlpha; };
	ApplyPreset(FCamValues{
		Blend(TempCam.LocationX, TargetCam.LocationX),
		Blend(TempCam.LocationY, TargetCam.LocationY),
		Blend(TempCam.CamArmLength, TargetCam.CamArmLength),
		Blend(TempCam.FocalLength, TargetCam.FocalLength),
		Blend(TempCam.Yaw, TargetCam.Yaw),
		Blend(TempCam.Pitch, TargetCam.Pitch),
		Blend(TempCam.Roll, TargetCam.Roll),
		Blend(TempCam.ForceOffset, TargetCam.ForceOffset),
	});
	Alpha = InAlpha;
}

void UY_livecam::CustomCamCut(float InLocationX, float InLocationY, float InCamArmLength, float InFocalLength,
	float InYaw, float InPitch, float InRoll, float InForceOffset)
{
	ApplyPreset(
		FCamValues{InLocationX, InLocationY, InCamArmLength, InFocalLength, InYaw, InPitch, InRoll, InForceOffset});
}

// Shared end of blends and cuts. A parameter whose automatic motion is on keeps its value, since
// that motion writes it every tick; focal length, pitch and focus offset have no such motion and
// are always set.
void UY_livecam::ApplyPreset(const FCamValues& Values)
{
	const auto Apply = [this](int32 AutoIndex, float& Parameter, float Value)
	{
		if (!IsAutoEnabled(AutoIndex))
		{
			Parameter = Value;
		}
	};
	Apply(AutoParamLocationX, LocationX, Values.LocationX);
	Apply(AutoParamLocationY, LocationY, Values.LocationY);
	Apply(AutoParamCamArmLength, CamArmLength, Values.CamArmLength);
	Apply(AutoParamYaw, Yaw, Values.Yaw);
	Apply(AutoParamRoll, Roll, Values.Roll);
	FocalLength = Values.FocalLength;
	Pitch = Values.Pitch;
	ForceOffset = Values.ForceOffset;

	SetRotation();
	SetMove();
	if (IsValid(CineCam))
	{
		CineCam->SetCurrentFocalLength(FocalLength);
		CineCam->FocusSettings.FocusOffset = ForceOffset;
	}
	// Must come after the new values are in place, so that the targets equal them and no earlier
	// input pulls the camera off the preset.
	StopInput();
}

void UY_livecam::SetRotation()
{
	if (!IsValid(Billboard))
	{
		return;
	}
	float PivotYaw = Yaw;
	// Adds the body's world yaw, read at the moment of the call, so the view turns with the body
	// as of the latest SetRotation.
	if (bUseForward && IsValid(TrackBody))
	{
		PivotYaw += TrackBody->GetComponentRotation().Yaw + 90.f;
	}
	Billboard->SetRelativeRotation(FRotator(Pitch, PivotYaw, Roll));
}

void UY_livecam::SetMove()
{
	if (!IsValid(CineCam))
	{
		return;
	}
	// The arm length runs backwards along the relative X axis, so a longer arm puts the camera
	// further behind the pivot.
	CineCam->SetRelativeLocation(FVector(-CamArmLength, LocationX, LocationY));
}

void UY_livecam::SetFL()
{
	if (IsValid(CineCam))
	{
		CineCam->SetCurrentFocalLength(FocalLength);
	}
}

void UY_livecam::SetFocusOffset()
{
	if (IsValid(CineCam))
	{
		CineCam->FocusSettings.FocusOffset = ForceOffset;
	}
}

void UY_livecam::SetFilm(float Width, float Height)
{
	if (!IsValid(CineCam))
	{
		return;
	}
	// Changes a copy and hands the whole struct back, so the other filmback settings stay as they
	// are.
	FCameraFilmbackSettings Filmback = CineCam->Filmback;
	Filmback.SensorWidth = Width;
	Filmback.SensorHeight = Height;
	CineCam->SetFilmback(Filmback);
}

bool UY_livecam::IsAutoEnabled(int32 Index) const
{
	return AutoUseBools.IsValidIndex(Index) && AutoUseBools[Index];
}

// A missing range gives 0, and a missing time falls to the shortest period that SineOscillation
// allows.
float UY_livecam::AutoValue(int32 Index) const
{
	const FVector2D Range = AutoRanges.IsValidIndex(Index) ? AutoRanges[Index] : FVector2D(0., 0.);
	const float Time = AutoTimes.IsValidIndex(Index) ? AutoTimes[Index] : 0.f;
	return SineOscillation(Time, Range);
}

void UY_livecam::AutoYaw()
{
	Yaw = AutoValue(AutoParamYaw);
	SetRotation();
}

void UY_livecam::AutoCamArm()
{
	CamArmLength = AutoValue(AutoParamCamArmLength);
	SetMove();
}

void UY_livecam::AutoRoll()
{
	Roll = AutoValue(AutoParamRoll);
	SetRotation();
}

void UY_livecam::AutoLocationY()
{
	LocationY = AutoValue(AutoParamLocationY);
	SetMove();
}

void UY_livecam::AutoLocationX()
{
	LocationX = AutoValue(AutoParamLocationX);
	SetMove();
}

FVector UY_livecam::LimitSphere(const FVector& Location, const FVector& Center, float InRadius) const
{
	// A radius of zero or less means no limit. Otherwise a point too far out is pulled back onto
	// the sphere along its own direction.
	if (InRadius > 0.f && FVector::Dist(Center, Location) > InRadius)
	{
		return Center + (Location - Center).GetSafeNormal(1e-8) * InRadius;
	}
	return Location;
}

float UY_livecam::SineOscillation(float Time, FVector2D Range) const
{
	const UWorld* World = GetWorld();
	const float Now = World ? static_cast<float>(World->GetTimeSeconds()) : 0.f;
	// Time is the period in seconds, kept above zero for the division. With a period of 3 and a
	// range of 300 to 800, the result is 550 at 0 s and 800 at 0.75 s. Without a world the clock
	// reads 0, which gives the middle of the range.
	const float Sine = FMath::Sin(Now * 6.2831855f / FMath::Max(Time, 0.0001f));
	return static_cast<float>(Range.X + (Range.Y - Range.X) * (Sine + 1.f) * 0.5f);
}

void UY_livecam::UpdateAutoFocus()
{
	if (!IsValid(CineCam) || !IsValid(TrackHead))
	{
		return;
	}
	const FVector FocusPoint = TrackHead->GetSocketLocation(FocusSocketName);
	if (CineCam->FocusSettings.FocusMethod == ECameraFocusMethod::Manual)
	{
		CineCam->FocusSettings.ManualFocusDistance =
			static_cast<float>(FVector::Dist(CineCam->GetComponentLocation(), FocusPoint));
	}
}
