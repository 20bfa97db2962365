#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "UObject/ObjectMacros.h"
#include "RealCurve.generated.h"

/** How the value moves from a key to the next. */
UENUM(BlueprintType)
enum ERichCurveInterpMode : int
{
	RCIM_Linear UMETA(DisplayName = "Linear"),
	RCIM_Constant UMETA(DisplayName = "Constant"),
	RCIM_Cubic UMETA(DisplayName = "Cubic"),
	RCIM_None UMETA(Hidden),
};

/** What the curve does before its first and after its last key. */
UENUM(BlueprintType)
enum ERichCurveExtrapolation : int
{
	RCCE_Cycle UMETA(DisplayName = "Cycle"),
	RCCE_CycleWithOffset UMETA(DisplayName = "CycleWithOffset"),
	RCCE_Oscillate UMETA(DisplayName = "Oscillate"),
	RCCE_Linear UMETA(DisplayName = "Linear"),
	RCCE_Constant UMETA(DisplayName = "Constant"),
	RCCE_None UMETA(DisplayName = "None"),
};

/** The base of curves of real values. */
USTRUCT()
struct ENGINE_API FRealCurve
{
	GENERATED_BODY()

	virtual ~FRealCurve() = default;

	// Used when the curve has no keys, unless it is MAX_flt (then the caller's default is used).
	UPROPERTY()
	float DefaultValue = MAX_flt;

	UPROPERTY()
	TEnumAsByte<ERichCurveExtrapolation> PreInfinityExtrap = RCCE_Constant;

	UPROPERTY()
	TEnumAsByte<ERichCurveExtrapolation> PostInfinityExtrap = RCCE_Constant;

	virtual int32 GetNumKeys() const { return 0; }
	virtual float Eval(float InTime, float InDefaultValue = 0.0f) const
	{
		return DefaultValue == MAX_flt ? InDefaultValue : DefaultValue;
	}
	void SetDefaultValue(float InDefaultValue) { DefaultValue = InDefaultValue; }
	float GetDefaultValue() const { return DefaultValue; }
	void ClearDefaultValue() { DefaultValue = MAX_flt; }
};
