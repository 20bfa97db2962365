#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"
#include "CurveFloat.generated.h"

class UCurveFloat;

/** A float curve edited inline, or taken from a curve asset when one is set. */
USTRUCT(BlueprintType)
struct ENGINE_API FRuntimeFloatCurve
{
	GENERATED_BODY()

	UPROPERTY()
	FRichCurve EditorCurveData;

	UPROPERTY(EditAnywhere, Category = RuntimeFloatCurve)
	TObjectPtr<UCurveFloat> ExternalCurve = nullptr;

	// The asset's curve when ExternalCurve is set, else the inline one.
	FRichCurve* GetRichCurve();
	const FRichCurve* GetRichCurveConst() const;
};

/** A curve asset of one float value. */
UCLASS(BlueprintType)
class ENGINE_API UCurveFloat : public UCurveBase
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FRichCurve FloatCurve;

	UPROPERTY()
	bool bIsEventCurve = false;

	UFUNCTION(BlueprintCallable, Category = "Math|Curves")
	float GetFloatValue(float InTime) const { return FloatCurve.Eval(InTime); }

	virtual void GetTimeRange(float& MinTime, float& MaxTime) const override
	{
		FloatCurve.GetTimeRange(MinTime, MaxTime);
	}
};
