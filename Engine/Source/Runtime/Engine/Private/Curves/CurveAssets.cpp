/*
 * Selects and evaluates the curves behind float and vector values. A runtime curve uses its
 * external asset when one is set and its embedded keys otherwise, so edits through the returned
 * pointer may change a shared asset.
 */
#include "Curves/CurveBase.h"
#include "Curves/CurveFloat.h"
#include "Curves/CurveVector.h"

void UCurveBase::GetTimeRange(float& MinTime, float& MaxTime) const
{
	MinTime = 0.f;
	MaxTime = 0.f;
}

FRichCurve* FRuntimeFloatCurve::GetRichCurve()
{
	return ExternalCurve ? &ExternalCurve->FloatCurve : &EditorCurveData;
}

const FRichCurve* FRuntimeFloatCurve::GetRichCurveConst() const
{
	return ExternalCurve ? &ExternalCurve->FloatCurve : &EditorCurveData;
}

FVector FRuntimeVectorCurve::GetValue(float InTime) const
{
	// Indices 0 to 2 never give null, so the results need no test.
	return FVector(GetRichCurveConst(0)->Eval(InTime), GetRichCurveConst(1)->Eval(InTime),
		GetRichCurveConst(2)->Eval(InTime));
}

FRichCurve* FRuntimeVectorCurve::GetRichCurve(int32 Index)
{
	if (Index < 0 || Index > 2)
	{
		return nullptr;
	}
	return ExternalCurve ? &ExternalCurve->FloatCurves[Index] : &VectorCurves[Index];
}

const FRichCurve* FRuntimeVectorCurve::GetRichCurveConst(int32 Index) const
{
	return const_cast<FRuntimeVectorCurve*>(this)->GetRichCurve(Index);
}

FVector UCurveVector::GetVectorValue(float InTime) const
{
	return FVector(FloatCurves[0].Eval(InTime), FloatCurves[1].Eval(InTime), FloatCurves[2].Eval(InTime));
}

void UCurveVector::GetTimeRange(float& MinTime, float& MaxTime) const
{
	bool bAny = false;
	MinTime = 0.f;
	MaxTime = 0.f;
	for (const FRichCurve& Curve : FloatCurves)
	{
		if (Curve.IsEmpty())
		{
			continue;
		}
		float CurveMin = 0.f;
		float CurveMax = 0.f;
		Curve.GetTimeRange(CurveMin, CurveMax);
		// The first curve with keys sets the range and later ones widen it. Ranges 1 to 3 and 2 to
		// 5 give 1 to 5; merging with the initial zero would wrongly start at 0.
		MinTime = bAny ? FMath::Min(MinTime, CurveMin) : CurveMin;
		MaxTime = bAny ? FMath::Max(MaxTime, CurveMax) : CurveMax;
		bAny = true;
	}
}
