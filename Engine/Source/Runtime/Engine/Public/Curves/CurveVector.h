#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"
#include "CurveVector.generated.h"

class UCurveVector;

/** Three float curves (X, Y, Z) edited inline, or taken from a vector curve asset when one is set. */
USTRUCT(BlueprintType)
struct ENGINE_API FRuntimeVectorCurve
{
	GENERATED_BODY()

	UPROPERTY()
	FRichCurve VectorCurves[3];

	UPROPERTY(EditAnywhere, Category = RuntimeVectorCurve)
	TObjectPtr<UCurveVector> ExternalCurve = nullptr;

	FVector GetValue(float InTime) const;
	// Index 0, 1 or 2 for X, Y or Z; null for other indices.
	FRichCurve* GetRichCurve(int32 Index);
	const FRichCurve* GetRichCurveConst(int32 Index) const;
};

/** A curve asset of a vector value: one float curve per axis. */
UCLASS(BlueprintType)
class ENGINE_API UCurveVector : public UCurveBase
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FRichCurve FloatCurves[3];

	UFUNCTION(BlueprintCallable, Category = "Math|Curves")
	FVector GetVectorValue(float InTime) const;

	virtual void GetTimeRange(float& MinTime, float& MaxTime) const override;
};
