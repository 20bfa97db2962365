#pragma once

#include "CoreMinimal.h"
#include "Curves/KeyHandle.h"
#include "Curves/RealCurve.h"
#include "RichCurve.generated.h"

/** How a key's tangents are set. */
UENUM(BlueprintType)
enum ERichCurveTangentMode : int
{
	// Computed from the neighbouring keys.
	RCTM_Auto UMETA(DisplayName = "Auto"),
	RCTM_User UMETA(DisplayName = "User"),
	RCTM_Break UMETA(DisplayName = "Break"),
	RCTM_None UMETA(Hidden),
	RCTM_SmartAuto UMETA(DisplayName = "Smart Auto"),
};

UENUM(BlueprintType)
enum ERichCurveTangentWeightMode : int
{
	RCTWM_WeightedNone UMETA(DisplayName = "None"),
	RCTWM_WeightedArrive UMETA(DisplayName = "Arrive"),
	RCTWM_WeightedLeave UMETA(DisplayName = "Leave"),
	RCTWM_WeightedBoth UMETA(DisplayName = "Both"),
};

/** One key of a rich curve: time, value, how it interpolates to the next key and its tangents (value per second). */
USTRUCT(BlueprintType)
struct ENGINE_API FRichCurveKey
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Key")
	TEnumAsByte<ERichCurveInterpMode> InterpMode = RCIM_Linear;

	UPROPERTY(EditAnywhere, Category = "Key")
	TEnumAsByte<ERichCurveTangentMode> TangentMode = RCTM_Auto;

	UPROPERTY(EditAnywhere, Category = "Key")
	TEnumAsByte<ERichCurveTangentWeightMode> TangentWeightMode = RCTWM_WeightedNone;

	UPROPERTY(EditAnywhere, Category = "Key")
	float Time = 0.f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float Value = 0.f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float ArriveTangent = 0.f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float ArriveTangentWeight = 0.f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float LeaveTangent = 0.f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float LeaveTangentWeight = 0.f;

	FRichCurveKey() = default;
	FRichCurveKey(float InTime, float InValue) : Time(InTime), Value(InValue) {}
	FRichCurveKey(float InTime, float InValue, float InArriveTangent, float InLeaveTangent,
		ERichCurveInterpMode InInterpMode)
		: InterpMode(InInterpMode)
		, TangentMode(RCTM_User)
		, Time(InTime)
		, Value(InValue)
		, ArriveTangent(InArriveTangent)
		, LeaveTangent(InLeaveTangent)
	{
	}
};

/**
 * A curve of keys sorted by time. Between keys it interpolates as the earlier key says (constant, linear, or cubic
 * Bezier from the tangents); before the first and after the last key it extrapolates constantly, or linearly when
 * asked (other extrapolation modes act as constant here). Without keys it returns the default.
 */
USTRUCT(BlueprintType)
struct ENGINE_API FRichCurve : public FRealCurve
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Curve")
	TArray<FRichCurveKey> Keys;

	virtual int32 GetNumKeys() const override { return Keys.Num(); }
	virtual float Eval(float InTime, float InDefaultValue = 0.0f) const override;

	const TArray<FRichCurveKey>& GetConstRefOfKeys() const { return Keys; }
	TArray<FRichCurveKey> GetCopyOfKeys() const { return Keys; }
	const FRichCurveKey& GetFirstKey() const { return Keys[0]; }
	const FRichCurveKey& GetLastKey() const { return Keys.Last(); }
	bool IsEmpty() const { return Keys.IsEmpty(); }
	void GetTimeRange(float& MinTime, float& MaxTime) const;
	void GetValueRange(float& MinValue, float& MaxValue) const;
	void Reset() { Keys.Reset(); }

	// Adds a key in time order (after keys at the same time) and recomputes auto tangents.
	FKeyHandle AddKey(float InTime, float InValue, const bool bUnwindRotation = false,
		FKeyHandle KeyHandle = FKeyHandle());
	// Sets the value of the key at InTime (within KeyTimeTolerance) or adds one.
	FKeyHandle UpdateOrAddKey(float InTime, float InValue, const bool bUnwindRotation = false,
		float KeyTimeTolerance = UE_KINDA_SMALL_NUMBER);
	void SetKeys(const TArray<FRichCurveKey>& InKeys);
	void SetKeyInterpMode(FKeyHandle KeyHandle, ERichCurveInterpMode NewInterpMode);
	void SetKeyTangentMode(FKeyHandle KeyHandle, ERichCurveTangentMode NewTangentMode);
	FRichCurveKey& GetKey(FKeyHandle KeyHandle);
	// Recomputes the tangents of auto keys from their neighbours (flat at the ends).
	void AutoSetTangents(float Tension = 0.f);

private:
	int32 GetIndexSafe(FKeyHandle KeyHandle) const;
	void EnsureHandles() const;

	// Parallel to Keys; rebuilt when the keys were set another way (loading, editing by reflection).
	mutable TArray<FKeyHandle> KeyHandles;
};
