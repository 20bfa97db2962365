#pragma once

#include "CoreMinimal.h"
#include "CineCameraComponent.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Y_livecam.generated.h"

/** How the Input* functions below interpret their arguments. */
UENUM(BlueprintType)
enum class ECamInputMode : uint8
{
	/**
	 * Mouse delta: the argument is this frame's displacement in pixels. Deltas are
	 * accumulated into a target, so the total rotation depends only on how far the
	 * mouse travelled, not on the frame rate (feeding raw pixels is correct here -
	 * do the scaling with the Sensitivity properties, not in Blueprint).
	 */
	Delta,
	/**
	 * Stick / key axis: the argument is a sustained -1..1 request. Holding it keeps
	 * rotating / panning; releasing it lets the camera coast to a stop.
	 */
	Axis,
};

/** Camera preset struct: a name plus the 8 camera parameters. */
USTRUCT(BlueprintType)
struct VANDEL_API FYcam
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	FString Name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float LocationX = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float LocationY = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float CamArmLength = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float FocalLength = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float Yaw = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float Pitch = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float Roll = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Cam")
	float ForceOffset = 0.f;
};

/**
 * Drives a cine camera around a character for live presentation: keeps a pivot on a socket of the tracked mesh, places
 * the camera from eight parameters, smooths mouse, stick and wheel input with a spring, blends or cuts between presets,
 * oscillates chosen parameters and keeps the focus on the head.
 */
UCLASS(ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class VANDEL_API UY_livecam : public UActorComponent
{
	GENERATED_BODY()

public:
	UY_livecam();

	virtual void BeginPlay() override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType,
		FActorComponentTickFunction* ThisTickFunction) override;

	/**
	 * ---------- Input Smoothing / Inertia ----------
	 * When on, InputView/InputMove only *record* what the player asked for; the
	 * actual motion is integrated in TickComponent. That is what makes it
	 * frame-rate independent and what lets the camera keep gliding on release.
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing")
	bool bEnableInputSmoothing = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing"))
	ECamInputMode ViewInputMode = ECamInputMode::Delta;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing"))
	ECamInputMode MoveInputMode = ECamInputMode::Delta;

	/** Delta mode: degrees of rotation per pixel of mouse travel. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0"))
	float YawSensitivity = 0.7f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0"))
	float PitchSensitivity = 0.5f;

	/** Delta mode: world units of pan per pixel of mouse travel. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0"))
	float MoveSensitivity = 0.5f;

	/** Axis mode: speed at full deflection (degrees/sec, and units/sec respectively). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0"))
	float MaxYawSpeed = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0"))
	float MaxPitchSpeed = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0"))
	float MaxMoveSpeed = 0.f;

	/** 滚轮一格推拉多少单位(相机臂长)。120 ≈ 一格的十分之一视野, 想快就加大。 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "1"))
	float WheelArmStep = 25.f;

	/**
	 * Spring stiffness (rad/s). Higher = tighter, more locked to the mouse.
	 * 8-12 = floaty / heavy, 15-25 = snappy, >30 = nearly raw.
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0.1"))
	float InputSmoothSpeed = 14.f;

	/**
	 * Damping ratio. 1.0 = critically damped (smooth, no overshoot, no glide).
	 * 0.6-0.9 = the camera drifts past the mouse and settles -> 惯性手感.
	 * <0.5 = visibly springy / bouncy.  >1.0 = sluggish, no inertia.
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Input|Smoothing",
		meta = (EditCondition = "bEnableInputSmoothing", ClampMin = "0.1", ClampMax = "3.0"))
	float InputDampingRatio = 2.5f;

	/**
	 * ---------- Camera Parameters ----------
	 * Position Tracking
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track")
	FName SocketName = TEXT("hip");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track")
	float MaxRadius = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track|Smoothing")
	float InterpSpeed = 10.f;

	/** Z offset added to the tracked target location (e.g. above the hip socket) */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track")
	float TrackOffsetZ = 15.f;

	/** Use TrackBody's forward rotation (+90 offset) for the yaw in SetRotation */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track", meta = (DisplayName = "使用向前"))
	bool bUseForward = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track", meta = (EditInline))
	TObjectPtr<USkeletalMeshComponent> TrackBody = nullptr;

	/** Pivot used for camera rotation (typically the Billboard under the rig) */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Track", meta = (EditInline))
	TObjectPtr<USceneComponent> Billboard = nullptr;

	/** Auto Focus */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|AutoFocus")
	bool bEnableAutoFocus = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|AutoFocus", meta = (EditInline))
	TObjectPtr<USkeletalMeshComponent> TrackHead = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|AutoFocus")
	FName FocusSocketName = TEXT("FACIAL_C_NoseUpper");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|AutoFocus", meta = (EditInline))
	TObjectPtr<UCineCameraComponent> CineCam = nullptr;

	/** Custom camera parameters, modified by CustomCam */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float Alpha = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float Radius = 500.f;

	/** Custom camera parameters (maintained by CustomCam / CustomCamCut) */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float LocationX = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float LocationY = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float CamArmLength = 300.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float FocalLength = 35.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float Yaw = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float Pitch = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float Roll = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera|Custom")
	float ForceOffset = 0.f;

	/**
	 * ---------- Auto Camera Movement Parameters ----------
	 * Index order (matches ECamAutoParam): [Yaw, CamArmLength, Roll, LocationY, LocationX]
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, EditFixedSize, Category = "Camera|Auto")
	TArray<bool> AutoUseBools;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, EditFixedSize, Category = "Camera|Auto")
	TArray<float> AutoTimes;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, EditFixedSize, Category = "Camera|Auto")
	TArray<FVector2D> AutoRanges;

	UFUNCTION(BlueprintCallable, Category = "Camera|Input")
	void InputView(float InputYaw, float InputPitch);

	UFUNCTION(BlueprintCallable, Category = "Camera|Input")
	void InputMove(float AxisValueX, float AxisValueY);

	UFUNCTION(BlueprintCallable, Category = "Camera|Input")
	void InputCamArm(bool bIsAdd);

	UFUNCTION(BlueprintCallable, Category = "Camera|Input")
	void StopInput();

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void SetCurryTemp(const FYcam& InCam);

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void CustomCam(float InAlpha);

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void CustomCamCut(float InLocationX, float InLocationY, float InCamArmLength, float InFocalLength, float InYaw,
		float InPitch, float InRoll, float InForceOffset);

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void SetRotation();

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void SetMove();

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void SetFL();

	UFUNCTION(BlueprintCallable, Category = "Camera|Custom")
	void SetFocusOffset();

	UFUNCTION(BlueprintCallable, Category = "Camera|Filmback")
	void SetFilm(float Width, float Height);

	UFUNCTION(BlueprintCallable, Category = "Camera|Auto")
	void AutoYaw();

	UFUNCTION(BlueprintCallable, Category = "Camera|Auto")
	void AutoCamArm();

	UFUNCTION(BlueprintCallable, Category = "Camera|Auto")
	void AutoRoll();

	UFUNCTION(BlueprintCallable, Category = "Camera|Auto")
	void AutoLocationY();

	UFUNCTION(BlueprintCallable, Category = "Camera|Auto")
	void AutoLocationX();

private:
	// The eight camera parameters in preset order, the two ends of a preset blend.
	struct FCamValues
	{
		float LocationX = 0.f;
		float LocationY = 0.f;
		float CamArmLength = 300.f;
		float FocalLength = 35.f;
		float Yaw = 0.f;
		float Pitch = 0.f;
		float Roll = 0.f;
		float ForceOffset = 0.f;
	};

	void ApplyInputSmoothing(float DeltaTime);
	FVector LimitSphere(const FVector& Location, const FVector& Center, float InRadius) const;
	float SineOscillation(float Time, FVector2D Range) const;
	void UpdateAutoFocus();

	// Targets = the current values; velocities and axis requests 0.
	void ResetInputState();
	void BeginInputPhase();
	bool IsAutoEnabled(int32 Index) const;
	// The value that the oscillation of the auto parameter Index gives now.
	float AutoValue(int32 Index) const;
	// Applies the eight values (parameters driven by an auto movement are left alone) and ends the input phase.
	void ApplyPreset(const FCamValues& Values);
	FCamValues GetCurrentValues() const;

	FCamValues TempCam;
	FCamValues TargetCam;

	float TargetYaw = 0.f;
	float TargetPitch = 0.f;
	float TargetLocationX = 0.f;
	float TargetLocationY = 0.f;
	float TargetCamArmLength = 300.f;

	float YawVelocity = 0.f;
	float PitchVelocity = 0.f;
	float LocationXVelocity = 0.f;
	float LocationYVelocity = 0.f;
	float CamArmVelocity = 0.f;

	float ViewAxisYaw = 0.f;
	float ViewAxisPitch = 0.f;
	float MoveAxisX = 0.f;
	float MoveAxisY = 0.f;

	bool bInputActive = false;
};
