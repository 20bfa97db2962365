#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "CineCameraComponent.generated.h"

/** How a cine camera finds what to keep in focus. */
UENUM()
enum class ECameraFocusMethod : uint8
{
	/** Leaves the focus settings of the post-process chain alone. */
	DoNotOverride,
	/** Focuses at ManualFocusDistance. */
	Manual,
	/** Focuses on a tracked actor. */
	Tracking,
	/** No depth of field. */
	Disable,
	MAX UMETA(Hidden)
};

/** The size of the sensor, in millimetres. */
USTRUCT(BlueprintType)
struct CINEMATICCAMERA_API FCameraFilmbackSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Filmback", meta = (ClampMin = "0.001", ForceUnits = mm))
	float SensorWidth = 24.89f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Filmback", meta = (ClampMin = "0.001", ForceUnits = mm))
	float SensorHeight = 18.67f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Filmback", meta = (ForceUnits = mm))
	float SensorHorizontalOffset = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Filmback", meta = (ForceUnits = mm))
	float SensorVerticalOffset = 0.f;

	// Width over height; follows the two sizes.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Filmback")
	float SensorAspectRatio = 24.89f / 18.67f;
};

/** Where the camera focuses. */
USTRUCT(BlueprintType)
struct CINEMATICCAMERA_API FCameraFocusSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Focus Method")
	ECameraFocusMethod FocusMethod = ECameraFocusMethod::Manual;

	// Distance from the camera to the focus plane, in world units.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Manual Focus Settings",
		meta = (ClampMin = "0.0", ForceUnits = cm))
	float ManualFocusDistance = 100000.f;

	// Added to the focus distance, whatever the method.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Focus Settings", meta = (ForceUnits = cm))
	float FocusOffset = 0.f;
};

/** A camera with the settings of a film camera: sensor size, focal length and focus. */
UCLASS(Blueprintable, ClassGroup = Camera, meta = (BlueprintSpawnableComponent))
class CINEMATICCAMERA_API UCineCameraComponent : public UCameraComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings")
	FCameraFilmbackSettings Filmback;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings")
	FCameraFocusSettings FocusSettings;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings", meta = (ForceUnits = mm))
	float CurrentFocalLength = 35.f;

	UFUNCTION(BlueprintCallable, Category = "Cine Camera")
	void SetFilmback(const FCameraFilmbackSettings& NewFilmback);

	UFUNCTION(BlueprintCallable, Category = "Cine Camera")
	void SetCurrentFocalLength(float InFocalLength);
};
